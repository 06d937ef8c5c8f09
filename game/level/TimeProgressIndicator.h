#pragma once
// TimeProgressIndicator: the slider of elapsed time, for Time levels. Two ends of frames after it starts it
// takes the level's time limit as the slider's maximum and waits for Level::OnStart (the end of the
// countdown); from then on, every frame while the level is started and not yet decided, the fill shows and
// the slider reads the game time since play started (the slider limits it to the maximum). It stays empty
// during the countdown and stands still once the level is decided.

#include "game/level/ProgressIndicator.h"

namespace engine::ui {
class Slider;
}

namespace brittle {

class TimeProgressIndicator : public engine::Behaviour<TimeProgressIndicator, ProgressIndicator> {
public:
    engine::Ref<engine::ui::Slider> slider;      // maximum: the level's time limit, seconds
    engine::Ref<engine::GameObject> sliderFill;  // hidden until play starts

    // Subscribed to Level::OnStart: play starts now.
    void OnLevelStart();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Subscribe();

    double startTime = 0;  // game time at which play started, seconds (double: see Level::startTime)
    engine::EventToken mStartToken = 0;
};

}  // namespace brittle
