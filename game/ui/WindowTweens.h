#pragma once
// The tweens every window look uses: out-cubic, on real time, so windows animate the same whatever the
// game's time scale.

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace brittle::window_tweens {

// The group's alpha to `alpha` over `seconds`; the tween dies with the group.
inline engine::Tween FadeGroup(const engine::Ref<engine::ui::CanvasGroup>& group, float alpha,
                               float seconds) {
    engine::ui::CanvasGroup* g = group.Get();
    return engine::Tweens::To<float>(
               group, [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; }, alpha, seconds)
        .SetEase(engine::Ease::OutCubic)
        .SetRealTime();
}

// The transform's local scale to `scale` on all three axes over `seconds`.
inline engine::Tween ScaleTo(engine::Transform& transform, float scale, float seconds) {
    return engine::Tweens::Scale(engine::Ref<engine::Transform>(transform), scale, seconds)
        .SetEase(engine::Ease::OutCubic)
        .SetRealTime();
}

}  // namespace brittle::window_tweens
