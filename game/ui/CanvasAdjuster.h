#pragma once
// CanvasAdjuster: on a canvas with a CanvasScaler; decides, before its first frame, whether the canvas
// scales its layout by the screen's width or by its height, so a portrait layout fits every phone:
//   screen width / height <  9 : 16 (a tall phone)     match 0: the whole reference width shows, extra height
//   screen width / height >= 9 : 16 (a tablet, 9 : 16)  match 1: the whole reference height shows, extra
//   width
// A phone's screen never changes, so there the decision is made once. On a computer the player may resize
// the window: the canvas decides again in the first frame in which the screen's size differs from the one
// it decided for (a window made tall after start then keeps the whole width, and no window is cut off at
// the sides).

#include "platform/core/Component.h"

namespace engine::ui {
class CanvasScaler;
}

namespace brittle {

class CanvasAdjuster : public engine::Behaviour<CanvasAdjuster> {
public:
    float ratio = 0;              // screen width / height
    float fullHDRatio = 0.5625f;  // 9 : 16
    engine::Ref<engine::ui::CanvasScaler> scaler;

    void Adjust();

protected:
    void Start() override;
    void Update() override;

private:
    void Measure();

    int mWidth = 0, mHeight = 0;  // the screen decided for, pixels
};

}  // namespace brittle
