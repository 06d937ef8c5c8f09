/*
 * Chooses between width and height scaling by comparing the screen's ratio with fullHDRatio, once
 * at the start and again after a size change.
 */
#include "game/ui/CanvasAdjuster.h"

#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/screen/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace brittle {

void CanvasAdjuster::Start() {
    fullHDRatio = 0.5625f;
    Measure();
    scaler = GetComponent<engine::ui::CanvasScaler>();
    Adjust();
}

void CanvasAdjuster::Update() {
    if (engine::Device::IsPhone()) return;
    if (engine::Screen::width() == mWidth && engine::Screen::height() == mHeight) return;
    Measure();
    Adjust();
}

void CanvasAdjuster::Measure() {
    mWidth = engine::Screen::width();
    mHeight = engine::Screen::height();
    // Converted before dividing, since integer division would give 0 for a portrait screen. 1080 x
    // 1920 gives 0.5625, which is not below the limit, so the match is 1; 1080 x 2400 gives 0.45
    // and match 0.
    ratio = float(mWidth) / float(mHeight);
}

void CanvasAdjuster::Adjust() {
    if (!scaler) return;
    scaler->matchWidthOrHeight = ratio < fullHDRatio ? 0.f : 1.f;
}

}  // namespace brittle
