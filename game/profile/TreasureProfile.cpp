/*
 * Keeps one treasure's count, announces changes made through SetCount, and converts the record to
 * and from JSON.
 */
#include "game/profile/TreasureProfile.h"

namespace brittle {

void TreasureProfile::SetCount(int32_t value) {
    if (value == mCount) return;
    // Stored before the event, so handlers read the new count.
    mCount = value;
    OnChange.Invoke(*this);
}

// Unlike SetCount, neither this nor UpdateFromJSON invokes OnChange.
void TreasureProfile::Clear() {
    mCount = 0;
}

void TreasureProfile::UpdateFromJSON(const engine::JsonNode& jsonNode) {
    mCount = jsonNode["c"].AsInt();
}

std::string TreasureProfile::GetJSON() const {
    std::string out = "{\"id\":";
    engine::json::AppendQuoted(out, info.id);
    out += ",\"c\":";
    engine::json::AppendInt(out, mCount);
    out += '}';
    return out;
}

}  // namespace brittle
