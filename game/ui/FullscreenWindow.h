#pragma once
// FullscreenWindow: a full-screen page that fades in over a backdrop in the current level's background
// colour. Like CenterWindow, but nothing scales: background and container only fade (showDuration,
// hideDuration; out-cubic, real time), and the container's fade completes the show or the hide
// (WindowGroups.h, without a scale).
//
//   created  background and container inactive, alpha 0; an image on the background takes the current
//            level's background colour (Profile::currentLevel), when there is a current level

#include <vector>

#include "game/ui/Window.h"
#include "platform/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
}

namespace brittle {

class FullscreenWindow : public engine::Behaviour<FullscreenWindow, Window> {
public:
    engine::Ref<engine::ui::CanvasGroup> background;
    engine::Ref<engine::ui::CanvasGroup> container;
    float showDuration = 0.2f;  // seconds of real time
    float hideDuration = 0.2f;

    void ShowWindow(bool immediate) override;
    void HideWindow(bool immediate) override;

protected:
    void Awake() override;
};

}  // namespace brittle
