#pragma once
// The record of a find the player collects — a treasure or a gem: how many times it was found.
// Form: {"id":"ID","c":COUNT}; the profile finds the record by the id when it loads.

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/json/Json.h"

namespace brittle {

// Self is the record type (raised with OnChange), TInfo its catalogue record.
template <class Self, class TInfo>
class FindProfile {
public:
    engine::Event<Self&> OnChange;  // raised once after each change, with the record
    TInfo info;                     // the catalogue record, set at construction
    int32_t maxCount = 0;  // how many levels hide this find; set when the profile is built, not stored

    FindProfile() = default;
    explicit FindProfile(const TInfo& catalogueInfo) : info(catalogueInfo) {}

    int32_t count() const { return mCount; }
    // Nothing when unchanged; otherwise stores the value and raises OnChange.
    void SetCount(int32_t value) {
        if (value == mCount) return;
        mCount = value;
        OnChange.Invoke(static_cast<Self&>(*this));
    }
    void Clear() { mCount = 0; }  // count back to 0; no notification

    // "c" -> count, written directly (no notification); missing or non-integer reads as 0.
    void UpdateFromJSON(const engine::JsonNode& jsonNode) { mCount = jsonNode["c"].AsInt(); }
    std::string GetJSON() const {
        std::string out = "{\"id\":";
        engine::json::AppendQuoted(out, info.id);
        out += ",\"c\":";
        engine::json::AppendInt(out, mCount);
        out += '}';
        return out;
    }

private:
    int32_t mCount = 0;
};

}  // namespace brittle
