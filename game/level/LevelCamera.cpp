/*
 * Moves a linear ramp toward 0 or 1 each frame, shapes it into a pace and turns the transform by
 * that share.
 */
#include "game/level/LevelCamera.h"

#include <algorithm>

namespace brittle {

void LevelCamera::HoldUntil(double time) {
    mHoldUntil = std::max(mHoldUntil, time);
}

bool LevelCamera::held() const {
    return engine::Time::timeAsDouble() < mHoldUntil;
}

void LevelCamera::Update() {
    const float dt = engine::Time::deltaTime();
    const float target = held() ? 0.0f : 1.0f;
    // Clamping stops the ramp at its target: with dt 0.1 it falls from 1 to 0.5.
    if (mRamp != target) mRamp = std::clamp(target, mRamp - dt / kStopSeconds, mRamp + dt / kResumeSeconds);
    mPace = mRamp * mRamp * (3.0f - 2.0f * mRamp);
    mAngle += dt * kDegreesPerSecond * mPace;
    if (mAngle >= 360.0f) mAngle -= 360.0f;
    transform().SetLocalEulerAngles(engine::Vector3(0, mAngle, 0));
}

}  // namespace brittle
