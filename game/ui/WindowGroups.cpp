/*
 * Shows or hides a back layer and a content layer together, either by setting the end values or by
 * adding tweens to the caller's list. Only the container's fade carries the completion, so killing
 * it leaves the window's show or hide unfinished. Earlier tweens in the list are left alone here.
 */
#include "game/ui/WindowGroups.h"

#include "game/ui/WindowTweens.h"
#include "platform/core/GameObject.h"

namespace brittle {

void WindowGroups::Show(Window& window, std::vector<engine::Tween>& animation, float seconds,
                        bool immediate) const {
    background->gameObject().SetActive(true);
    container->gameObject().SetActive(true);
    if (immediate) {
        background->alpha = 1;
        if (hiddenScale) container->transform().SetLocalScale(engine::Vector3(1));
        container->alpha = 1;
        window.ShowWindowComplete();
        return;
    }
    // Captured as a Ref because the window may be destroyed before the fade ends; the callback
    // then does nothing.
    engine::Ref<Window> self(&window);
    // Neither alpha is reset first, so the fades start from whatever the groups hold.
    animation.push_back(window_tweens::FadeGroup(background, 1, seconds));
    if (hiddenScale) animation.push_back(window_tweens::ScaleTo(container->transform(), 1, seconds));
    animation.push_back(window_tweens::FadeGroup(container, 1, seconds).OnComplete([self] {
        if (self) self->ShowWindowComplete();
    }));
}

void WindowGroups::Hide(Window& window, std::vector<engine::Tween>& animation, float seconds,
                        bool immediate) const {
    if (immediate) {
        background->alpha = 0;
        background->gameObject().SetActive(false);
        if (hiddenScale) container->transform().SetLocalScale(engine::Vector3(*hiddenScale));
        container->alpha = 0;
        container->gameObject().SetActive(false);
        // Comes last, since this completion leads to the window's destruction.
        window.HideWindowComplete();
        return;
    }
    engine::Ref<Window> self(&window);
    animation.push_back(window_tweens::FadeGroup(background, 0, seconds));
    if (hiddenScale)
        animation.push_back(window_tweens::ScaleTo(container->transform(), *hiddenScale, seconds));
    animation.push_back(window_tweens::FadeGroup(container, 0, seconds).OnComplete([self] {
        if (self) self->HideWindowComplete();
    }));
}

}  // namespace brittle
