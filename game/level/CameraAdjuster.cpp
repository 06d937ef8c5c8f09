/*
 * Fits the camera from the screen's width / height and stores the size it used, so that polling
 * each frame costs a comparison until the size differs.
 */
#include "game/level/CameraAdjuster.h"

#include <cmath>

#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"

namespace brittle {

float CameraAdjuster::VerticalFieldOfView(float ratio, float tallFOV, float wideFOV) {
    // The negated test also sends zero and NaN to wideFOV, before the division.
    if (!(ratio > 0) || ratio >= 0.5625f) return wideFOV;
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // With tallFOV 36 and ratio 0.5: tan(18) = 0.325, divided by 0.5 is 0.65, whose arctangent is
    // 33, giving 66 degrees.
    return 2.0f * std::atan(std::tan(tallFOV * 0.5f * kRadians) / ratio) / kRadians;
}

void CameraAdjuster::Start() {
    ratio9x16 = 0.5625f;
    Adjust();
}

void CameraAdjuster::Update() {
    if (engine::Device::IsPhone()) return;
    if (engine::Screen::width() != mWidth || engine::Screen::height() != mHeight) Adjust();
}

void CameraAdjuster::Adjust() {
    mWidth = engine::Screen::width();
    mHeight = engine::Screen::height();
    ratio = float(mWidth) / float(mHeight);
    if (!camera) return;
    camera->fieldOfView = ratio < ratio9x16 ? VerticalFieldOfView(ratio, tallFOV, wideFOV) : wideFOV;
}

}  // namespace brittle
