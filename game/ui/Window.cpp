/*
 * Moves a window through showing and hiding as two chains of virtual steps, each ending in a
 * completion step. The base steps call their completion directly; an override that animates has to
 * see that it is called later. The hide chain ends by asking the manager to destroy the window.
 */
#include "game/ui/Window.h"

#include "game/ui/WindowsManager.h"
#include "platform/core/GameObject.h"

namespace brittle {

void Window::Show(bool immediate, bool deferred) {
    if (mShown) return;
    // Set before the delay starts, so a second Show during the wait returns above and cannot start
    // another delay.
    mShown = true;
    if (!deferred) {
        ShowWindow(immediate);
        return;
    }
    delayFactor = 0;
    showWindowImmediate = immediate;
    delayTween = engine::Tweens::To<float>(
                     engine::Ref<engine::Object>(this), [this] { return delayFactor; },
                     [this](const float& v) { delayFactor = v; }, 1.f, kDeferredShowDelay)
                     .SetRealTime()
                     .OnComplete([this] { DefferedShowWindow(); });
}

void Window::Hide(bool immediate) {
    if (!mShown) return;
    mShown = false;
    // Left running, the delay would show the window after its hide had begun.
    if (delayTween) {
        delayTween.Kill(false);
        delayTween = {};
    }
    HideWindow(immediate);
}

void Window::DefferedShowWindow() {
    delayTween = {};
    ShowWindow(showWindowImmediate);
}

void Window::OnOutsideClick() {
    if (!showComplete) return;
    DispatchOnCancel();
    Close();
}

void Window::Close() {
    WindowsManager::HideWindow(engine::Ref<Window>(this), false);
}

void Window::ShowWindow(bool immediate) {
    (void)immediate;
    DispatchOnShowStart();
    gameObject().SetActive(true);
    ShowWindowComplete();
}

void Window::ShowWindowComplete() {
    showComplete = true;
    DispatchOnShowComplete();
}

void Window::HideWindow(bool immediate) {
    (void)immediate;
    // Cleared before the dispatch, so a cancel gesture raised by a subscriber is ignored.
    showComplete = false;
    DispatchOnHideStart();
    HideWindowComplete();
}

void Window::HideWindowComplete() {
    DispatchOnHideComplete();
    WindowsManager::DestroyWindow(engine::Ref<Window>(this));
}

void Window::KillAnimation() {
    for (engine::Tween& t : mAnimation) t.Kill(false);
    mAnimation.clear();
}

}  // namespace brittle
