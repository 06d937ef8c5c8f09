#pragma once
// The player's hammer record. Form: {"id":"ID","s":STATE}, the id found by the profile when it loads.

#include <string>

#include "game/core/HammerInfo.h"
#include "game/profile/HammerState.h"
#include "platform/core/Event.h"
#include "platform/json/Json.h"

namespace brittle {

class HammerProfile {
public:
    engine::Event<HammerProfile&> OnChange;  // raised once after each change, with the record
    HammerInfo info;                         // the catalogue hammer, set at construction

    HammerProfile() = default;
    explicit HammerProfile(const HammerInfo& hammerInfo) : info(hammerInfo) {}

    HammerState state() const { return mState; }
    void SetState(HammerState value);  // nothing when unchanged; else store and raise OnChange
    void Clear();                      // back to ForSale; no notification

    // "s" -> state, written directly (no notification); missing or non-integer reads as 0.
    void UpdateFromJSON(const engine::JsonNode& jsonNode);
    std::string GetJSON() const;

private:
    HammerState mState = HammerState::ForSale;
};

}  // namespace brittle
