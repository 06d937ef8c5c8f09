/*
 * Makes the task text transparent at start and reveals it on request.
 */
#include "game/level/ProgressIndicator.h"

#include "platform/ui/UiTweens.h"

namespace brittle {

void ProgressIndicator::Start() {
    if (descriptionCanvasGroup) descriptionCanvasGroup->alpha = 0;
}

void ProgressIndicator::ShowDescription() {
    if (isDescriptionShown) return;
    // Set before the group is checked, so even a call without a canvas group uses up the one fade.
    isDescriptionShown = true;
    if (descriptionCanvasGroup)
        engine::Tweens::Fade(descriptionCanvasGroup, 1.0f, 0.3f).SetEase(engine::Ease::OutCubic);
}

}  // namespace brittle
