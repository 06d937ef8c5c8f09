#include "game/ui/CenterWindow.h"

#include "game/ui/WindowTweens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace brittle {

void CenterWindow::Awake() {
    background->gameObject().SetActive(false);
    background->alpha = 0;
    container->gameObject().SetActive(false);
    container->alpha = 0;
    container->transform().SetLocalScale(engine::Vector3(minScale));
}

void CenterWindow::ShowWindow(bool immediate) {
    DispatchOnShowStart();
    KillAnimation();
    background->gameObject().SetActive(true);
    container->gameObject().SetActive(true);
    if (immediate) {
        background->alpha = 1;
        container->transform().SetLocalScale(engine::Vector3(1));
        container->alpha = 1;
        ShowWindowComplete();
        return;
    }
    engine::Ref<Window> self(this);
    mAnimation.push_back(window_tweens::FadeGroup(background, 1, showDuration));
    mAnimation.push_back(window_tweens::ScaleTo(container->transform(), 1, showDuration));
    mAnimation.push_back(window_tweens::FadeGroup(container, 1, showDuration).OnComplete([self] {
        if (self) self->ShowWindowComplete();
    }));
}

void CenterWindow::HideWindow(bool immediate) {
    showComplete = false;
    DispatchOnHideStart();
    KillAnimation();
    if (immediate) {
        background->alpha = 0;
        background->gameObject().SetActive(false);
        container->transform().SetLocalScale(engine::Vector3(minScale));
        container->alpha = 0;
        container->gameObject().SetActive(false);
        HideWindowComplete();
        return;
    }
    engine::Ref<Window> self(this);
    mAnimation.push_back(window_tweens::FadeGroup(background, 0, hideDuration));
    mAnimation.push_back(window_tweens::ScaleTo(container->transform(), minScale, hideDuration));
    mAnimation.push_back(window_tweens::FadeGroup(container, 0, hideDuration).OnComplete([self] {
        if (self) self->HideWindowComplete();
    }));
}

}  // namespace brittle
