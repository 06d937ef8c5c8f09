#pragma once
// LevelCamera: turns its object about its vertical axis at 60 degrees per second of game time. In the
// level scene it sits on the pivot at the origin that carries the level camera (and the hammer), so the
// view circles the object while the object itself stands still in the world.
//
// Held (HoldUntil: while a finger is down on the field and for a moment after each tap), the turn eases to
// a stop, and once the hold is over it eases back to its full pace, so a player can aim at what stands
// still.

#include "platform/engine/Engine.h"

namespace brittle {

class LevelCamera : public engine::Behaviour<LevelCamera> {
public:
    static constexpr float kDegreesPerSecond = 60.0f;
    // How long the easing takes, game seconds: to a stop, and back to the full pace (smoothstep).
    static constexpr float kStopSeconds = 0.2f;
    static constexpr float kResumeSeconds = 0.6f;

    float angle() const { return mAngle; }  // degrees in [0, 360)
    // The share of the full pace the view turns at now, 0 to 1.
    float pace() const { return mPace; }

    // Keeps the view still until this game time (a later hold already asked for stays).
    void HoldUntil(double time);
    bool held() const;

protected:
    void Update() override;

private:
    float mAngle = 0;
    float mPace = 1;
    float mRamp = 1;  // the easing's linear progress; pace = smoothstep(ramp)
    double mHoldUntil = -1;
};

}  // namespace brittle
