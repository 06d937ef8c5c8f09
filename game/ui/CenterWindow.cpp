/*
 * Prepares the hidden state of a box window and hands its show and hide to WindowGroups, passing
 * minScale so that the box also grows and shrinks.
 */
#include "game/ui/CenterWindow.h"

#include "game/ui/WindowGroups.h"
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
    // Show and hide share mAnimation, so the running one is stopped before the next takes it over.
    KillAnimation();
    WindowGroups{background, container, minScale}.Show(*this, mAnimation, showDuration, immediate);
}

void CenterWindow::HideWindow(bool immediate) {
    showComplete = false;
    DispatchOnHideStart();
    KillAnimation();
    WindowGroups{background, container, minScale}.Hide(*this, mAnimation, hideDuration, immediate);
}

}  // namespace brittle
