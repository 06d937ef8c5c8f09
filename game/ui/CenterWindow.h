#pragma once
// CenterWindow: a box (the container) that fades and grows in over a dimming layer (the background). Both
// are canvas groups set by the window's layout; the window's own root object stays active as created, only
// the background's and the container's objects are switched on and off.
//
//   created  background and container inactive, alpha 0; the container scaled to minScale
//   show     both activated; background alpha -> 1, container scale -> 1 and alpha -> 1, each over
//            showDuration, out-cubic, real time; the container's alpha tween completes the show
//   hide     background alpha -> 0, container scale -> minScale and alpha -> 0 over hideDuration; the
//            container's alpha tween completes the hide (immediate: all at once, objects deactivated)
//
// The show and hide are those of WindowGroups (WindowGroups.h), with the container's scale. A hide that
// starts while the show animation runs stops the show's tweens first, so a show never completes after its
// window began to hide.

#include <vector>

#include "game/ui/Window.h"
#include "platform/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
}

namespace brittle {

class CenterWindow : public engine::Behaviour<CenterWindow, Window> {
public:
    engine::Ref<engine::ui::CanvasGroup> background;  // the dimming layer behind the box
    engine::Ref<engine::ui::CanvasGroup> container;   // the box itself
    float showDuration = 0.2f;                        // seconds of real time
    float hideDuration = 0.2f;
    float minScale = 0.9f;  // the container's scale when hidden

    void ShowWindow(bool immediate) override;
    void HideWindow(bool immediate) override;

protected:
    void Awake() override;
};

}  // namespace brittle
