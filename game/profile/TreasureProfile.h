#pragma once
// The player's treasure record: how many times it was found. Form: {"id":"ID","c":COUNT}, the id found by the
// profile when it loads.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "game/core/TreasureInfo.h"
#include "platform/json/Json.h"

namespace brittle {

class TreasureProfile {
public:
    engine::Event<TreasureProfile&> OnChange;  // raised once after each change, with the record
    TreasureInfo info;                        // the catalogue treasure, set at construction
    int32_t maxCount = 0;  // how many levels hide this treasure; set when the profile is built, not stored

    TreasureProfile() = default;
    explicit TreasureProfile(const TreasureInfo& treasureInfo) : info(treasureInfo) {}

    int32_t count() const { return mCount; }
    void SetCount(int32_t value);  // nothing when unchanged; else store and raise OnChange
    void Clear();                  // count back to 0; no notification

    // "c" -> count, written directly (no notification); missing or non-integer reads as 0.
    void UpdateFromJSON(const engine::JsonNode& jsonNode);
    std::string GetJSON() const;

private:
    int32_t mCount = 0;
};

}  // namespace brittle
