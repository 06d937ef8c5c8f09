/*
 * Adds up a yaw angle from frame time and writes it as the whole local rotation.
 */
#include "game/level/LevelCamera.h"

namespace brittle {

void LevelCamera::Update() {
    mAngle += engine::Time::deltaTime() * kDegreesPerSecond;
    if (mAngle >= 360.0f) mAngle -= 360.0f;
    transform().SetLocalEulerAngles(engine::Vector3(0, mAngle, 0));
}

}  // namespace brittle
