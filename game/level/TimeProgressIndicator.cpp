/*
 * Drives a slider from the game clock. Subscribe sets the range and hooks the level's start,
 * OnLevelStart records the moment, and Update writes the difference each frame while play is on.
 */
#include "game/level/TimeProgressIndicator.h"

#include "game/level/Level.h"
#include "game/profile/Profile.h"
#include "platform/ui/Slider.h"

namespace brittle {

void TimeProgressIndicator::Start() {
    ProgressIndicator::Start();
    if (sliderFill) sliderFill->SetActive(false);
    StartRoutine(Subscribe());
}

engine::Routine TimeProgressIndicator::Subscribe() {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    if (slider && Profile::currentLevel) slider->SetMaxValue(Profile::currentLevel->info.time);
    Level* level = Level::instance.Get();
    if (!level) {
        engine::Log::Error("{}: no level to follow", gameObject().name);
        co_return;
    }
    mStartToken = level->OnStart.Add(engine::Ref<engine::Object>(this), [this] { OnLevelStart(); });
}

void TimeProgressIndicator::OnLevelStart() {
    // The handler removes itself after one call, so a later OnStart cannot move startTime.
    if (Level* level = Level::instance.Get(); level && mStartToken) level->OnStart.Remove(mStartToken);
    mStartToken = 0;
    startTime = engine::Time::timeAsDouble();
}

void TimeProgressIndicator::Update() {
    Level* level = Level::instance.Get();
    if (!level || !level->started || level->completed) return;
    if (sliderFill) sliderFill->SetActive(true);
    // The subtraction is done in double and only the small result becomes a float, which keeps its
    // precision when the game clock is large.
    if (slider) slider->SetValue(float(engine::Time::timeAsDouble() - startTime));
}

}  // namespace brittle
