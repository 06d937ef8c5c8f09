#include "game/level/LevelCamera.h"

#include <algorithm>
#include <cmath>

namespace brittle {

void LevelCamera::HoldUntil(float time) {
    mHoldUntil = std::max(mHoldUntil, time);
}

bool LevelCamera::held() const {
    return engine::Time::time() < mHoldUntil;
}

void LevelCamera::Update() {
    const float dt = engine::Time::deltaTime();
    const float target = held() ? 0.0f : 1.0f;
    if (mPace != target) {
        const float tau = target < mPace ? kStopSeconds : kResumeSeconds;
        mPace = target + (mPace - target) * std::exp(-dt / tau);
        if (std::fabs(mPace - target) < 0.002f) mPace = target;
    }
    mAngle += dt * kDegreesPerSecond * mPace;
    if (mAngle >= 360.0f) mAngle -= 360.0f;
    transform().SetLocalEulerAngles(engine::Vector3(0, mAngle, 0));
}

}  // namespace brittle
