/*
 * Changes, resets, reads and writes a hammer's ownership state, with OnChange raised from SetState
 * alone.
 */
#include "game/profile/HammerProfile.h"

namespace brittle {

void HammerProfile::SetState(HammerState value) {
    if (value == mState) return;
    mState = value;
    OnChange.Invoke(*this);
}

void HammerProfile::Clear() {
    mState = HammerState::ForSale;
}

void HammerProfile::UpdateFromJSON(const engine::JsonNode& jsonNode) {
    // A missing "s" reads as 0, which is ForSale, so an incomplete record loads as not owned.
    mState = static_cast<HammerState>(jsonNode["s"].AsInt());
}

std::string HammerProfile::GetJSON() const {
    std::string out = "{\"id\":";
    engine::json::AppendQuoted(out, info.id);
    out += ",\"s\":";
    engine::json::AppendInt(out, static_cast<int32_t>(mState));
    out += '}';
    return out;
}

}  // namespace brittle
