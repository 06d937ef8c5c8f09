/*
 * Prepares a hidden full-screen page tinted for the current level and leaves its fades to
 * WindowGroups.
 */
#include "game/ui/FullscreenWindow.h"

#include "game/profile/Profile.h"
#include "game/ui/WindowGroups.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace brittle {

void FullscreenWindow::Awake() {
    background->gameObject().SetActive(false);
    background->alpha = 0;
    // Both parts are optional: without an image there is nothing to tint, and without a current
    // level the image keeps its layout colour.
    if (auto image = background->GetComponent<engine::ui::Image>(); image && Profile::currentLevel)
        image->color = Profile::currentLevel->info.backColor;
    container->gameObject().SetActive(false);
    container->alpha = 0;
}

void FullscreenWindow::ShowWindow(bool immediate) {
    DispatchOnShowStart();
    KillAnimation();
    // The empty scale makes this a pure fade, where CenterWindow passes its minScale.
    WindowGroups{background, container, std::nullopt}.Show(*this, mAnimation, showDuration, immediate);
}

void FullscreenWindow::HideWindow(bool immediate) {
    // Reset before the hide start is dispatched, so the window no longer counts as fully shown
    // from then on.
    showComplete = false;
    DispatchOnHideStart();
    KillAnimation();
    WindowGroups{background, container, std::nullopt}.Hide(*this, mAnimation, hideDuration, immediate);
}

}  // namespace brittle
