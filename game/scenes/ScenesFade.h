#pragma once
// ScenesFade: the full-screen overlay that covers every scene change. Two images, both optional layout
// settings: `back`, stretched over the screen, whose red, green and blue the scenes manager sets on each load
// (its alpha follows the fade), and `image` over it, a picture whose colour the fade drives entirely: red =
// green = blue = colorFactor, alpha = alphaFactor (its own colours at 1, a black silhouette at 0).
//
//   Show()  nothing when shown; else: kill the running tween, activate both images, apply the factors,
//           OnShowStart; alphaFactor -> 1 over 0.3 s (out-cubic, real time); then OnShowComplete
//   Hide()  nothing when not shown; else: kill the running tween, OnHideStart; colorFactor -> 0 over 0.2 s
//           (in-cubic, real time) when it is above 0; then alphaFactor -> 0 over 0.2 s (in-cubic); then both
//           images deactivated and OnHideComplete
//
// Both factors start at 1 and nothing raises colorFactor again, so the first transition after launch shows
// the overlay opaque at once with the picture in its colours, and hides it by darkening the picture (0.2 s)
// and then fading out (0.2 s); every later one fades in from transparent with the picture black (0.3 s) and
// fades out in one step (0.2 s). Timing is real time: a paused game (time scale 0) still fades.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine::ui {
class Image;
}

namespace brittle {

class ScenesFade : public engine::Behaviour<ScenesFade> {
public:
    using EventHandler = engine::Event<>;

    static constexpr float kShowDuration = 0.3f;  // seconds of real time
    static constexpr float kHideStepDuration = 0.2f;

    engine::Ref<engine::ui::Image> back;
    engine::Ref<engine::ui::Image> image;
    bool shown = false;
    float alphaFactor = 1.f;
    float colorFactor = 1.f;
    engine::Tween showTween;  // the running tween of the show or the hide

    EventHandler OnShowStart;
    EventHandler OnShowComplete;
    EventHandler OnHideStart;
    EventHandler OnHideComplete;

    void Show();
    void Hide();

protected:
    void Awake() override;  // both images start inactive

private:
    void ApplyFactors();
    void SetImagesActive(bool value);
    void HideAlpha();
};

}  // namespace brittle
