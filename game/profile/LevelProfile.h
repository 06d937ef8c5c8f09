#pragma once
// The player's progress in one catalogue level. Stored by position in the level list, so its form has no id:
//   {"s":STATE,"t":TIME}     e.g. {"s":1,"t":37} for a level won in 37 seconds, {"s":0,"t":0} never won.

#include <cstdint>
#include <string>

#include "game/core/LevelInfo.h"
#include "game/profile/LevelState.h"
#include "platform/core/Event.h"
#include "platform/json/Json.h"

namespace brittle {

class LevelProfile {
public:
    // Raised once after each change, with the record; the profile saves the level list from it.
    engine::Event<LevelProfile&> OnChange;
    LevelInfo info;  // the catalogue level, set at construction

    LevelProfile() = default;
    explicit LevelProfile(const LevelInfo& levelInfo) : info(levelInfo) {}

    LevelState state() const { return mState; }
    // Best (lowest) winning time in whole seconds; 0 means no time recorded.
    int32_t time() const { return mTime; }
    // Do nothing when the value is unchanged; otherwise store it and raise OnChange.
    void SetState(LevelState value);
    void SetTime(int32_t value);

    // A win in newTime seconds: Completed; time becomes the smaller of the old and the new one, or the new
    // one when none was recorded (0). OnChange is raised once, whether or not anything changed.
    void SetCompleted(int32_t newTime);
    // Back to Uncompleted, time kept; no notification.
    void Clear();

    // "s" -> state, "t" -> time, written directly (no notification); a missing or non-integer member is 0.
    void UpdateFromJSON(const engine::JsonNode& jsonNode);
    std::string GetJSON() const;

private:
    LevelState mState = LevelState::Uncompleted;
    int32_t mTime = 0;
};

}  // namespace brittle
