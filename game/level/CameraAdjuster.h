#pragma once
// CameraAdjuster: fits a camera's field of view to the screen's shape before its first frame, so that the
// object fills a tall phone as it fills a 9 : 16 one:
//   screen width / height <  9 : 16   the vertical field of view that gives a horizontal one of tallFOV
//                                      degrees: 2 atan(tan(tallFOV / 2) / ratio)
//   otherwise                          the vertical field of view is wideFOV degrees
// The defaults meet at 9 : 16 (a 60 degree vertical view is 36 degrees across there).
//
// A phone's screen never changes, so there it is decided once. On a computer the player may resize the
// window: the camera is fitted again in the first frame in which the screen's size differs from the one
// it was fitted to.

#include "platform/engine/Engine.h"

namespace engine {
class Camera;
}

namespace brittle {

class CameraAdjuster : public engine::Behaviour<CameraAdjuster> {
public:
    engine::Ref<engine::Camera> camera;
    float tallFOV = 36;  // horizontal, degrees, on screens narrower than 9 : 16
    float wideFOV = 60;  // vertical, degrees, on 9 : 16 and wider

    void Adjust();
    // The vertical field of view for a screen of this width / height.
    static float VerticalFieldOfView(float ratio, float tallFOV, float wideFOV);

protected:
    void Start() override;
    void Update() override;

private:
    float ratio = 0;  // screen width / height when last fitted
    float ratio9x16 = 0.5625f;
    int mWidth = 0, mHeight = 0;  // the screen it was last fitted to, pixels
};

}  // namespace brittle
