#pragma once
// The two canvas groups of a window look (CenterWindow, FullscreenWindow): a layer at the back (a dimming, a
// backdrop) and the window's content in front (the container), shown and hidden together.
//
//   show  both objects activated; both alphas -> 1 over `seconds` (with a hidden scale, also the container's
//         scale -> 1); the container's fade completes the window's show
//   hide  both alphas -> 0 over `seconds` (with a hidden scale, also the container's scale -> it); the
//         container's fade completes the window's hide
//   immediate: all at once, a hide also deactivating both objects, then the completion
//
// The tweens (WindowTweens.h) go into the window's running animation, so that its KillAnimation stops them.

#include <optional>
#include <vector>

#include "game/ui/Window.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace brittle {

struct WindowGroups {
    engine::Ref<engine::ui::CanvasGroup> background;
    engine::Ref<engine::ui::CanvasGroup> container;
    std::optional<float> hiddenScale;  // the container's scale while hidden; none: it does not scale

    void Show(Window& window, std::vector<engine::Tween>& animation, float seconds, bool immediate) const;
    void Hide(Window& window, std::vector<engine::Tween>& animation, float seconds, bool immediate) const;
};

}  // namespace brittle
