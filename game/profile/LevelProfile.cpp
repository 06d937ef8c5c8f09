/*
 * Keeps a level's state and best time and turns them to and from JSON.
 */
#include "game/profile/LevelProfile.h"

namespace brittle {

void LevelProfile::SetState(LevelState value) {
    if (value == mState) return;
    mState = value;
    OnChange.Invoke(*this);
}

void LevelProfile::SetTime(int32_t value) {
    if (value == mTime) return;
    mTime = value;
    OnChange.Invoke(*this);
}

void LevelProfile::SetCompleted(int32_t newTime) {
    mState = LevelState::Completed;
    // With 40 stored, a win in 37 gives 37 and a win in 45 keeps 40; with 0 stored, 45 is taken as
    // the first time.
    mTime = mTime > 0 ? (newTime < mTime ? newTime : mTime) : newTime;
    OnChange.Invoke(*this);
}

void LevelProfile::Clear() {
    mState = LevelState::Uncompleted;
}

void LevelProfile::UpdateFromJSON(const engine::JsonNode& jsonNode) {
    mState = static_cast<LevelState>(jsonNode["s"].AsInt());
    mTime = jsonNode["t"].AsInt();
}

std::string LevelProfile::GetJSON() const {
    std::string out = "{\"s\":";
    engine::json::AppendInt(out, static_cast<int32_t>(mState));
    out += ",\"t\":";
    engine::json::AppendInt(out, mTime);
    out += '}';
    return out;
}

}  // namespace brittle
