#include "game/ui/CanvasAdjuster.h"

#include "platform/core/GameObject.h"
#include "platform/screen/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace brittle {

void CanvasAdjuster::Start() {
    fullHDRatio = 0.5625f;
    ratio = float(engine::Screen::width()) / float(engine::Screen::height());
    scaler = GetComponent<engine::ui::CanvasScaler>();
    Adjust();
}

void CanvasAdjuster::Adjust() {
    if (!scaler) return;
    scaler->matchWidthOrHeight = ratio < fullHDRatio ? 0.f : 1.f;
}

}  // namespace brittle
