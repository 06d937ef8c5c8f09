/*
 * Changes, resets, reads and writes a gem's found count; only SetCount raises OnChange, so loading
 * or clearing a record does not set off a save.
 */
#include "game/profile/GemProfile.h"

namespace brittle {

void GemProfile::SetCount(int32_t value) {
    if (value == mCount) return;
    mCount = value;
    OnChange.Invoke(*this);
}

void GemProfile::Clear() {
    mCount = 0;
}

void GemProfile::UpdateFromJSON(const engine::JsonNode& jsonNode) {
    mCount = jsonNode["c"].AsInt();
}

std::string GemProfile::GetJSON() const {
    std::string out = "{\"id\":";
    engine::json::AppendQuoted(out, info.id);
    out += ",\"c\":";
    engine::json::AppendInt(out, mCount);
    out += '}';
    return out;
}

}  // namespace brittle
