/*
 * One routine waits, reports the start and launches two tweens of equal length side by side; the
 * end of the growth, not of the fade, destroys the object.
 */
#include "game/level/FlashImage.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

void FlashImage::Start() {
    StartRoutine(Flash());
}

engine::Routine FlashImage::Flash() {
    co_await engine::WaitRealSeconds(startDelay);
    OnStart.Invoke();
    const engine::Ref<engine::GameObject> object(&gameObject());
    // Without a group just the fade is skipped; growth and destruction still run.
    if (auto group = GetComponent<engine::ui::CanvasGroup>()) {
        group->alpha = 1;
        engine::Tweens::Fade(group, 0.0f, kDuration).SetEase(engine::Ease::OutCubic).SetRealTime();
    }
    engine::Tweens::Scale(engine::Ref<engine::Transform>(&transform()), 4.0f, kDuration)
        .SetEase(engine::Ease::OutCubic)
        .SetRealTime()
        .OnComplete([object] { engine::Destroy(object); });
}

}  // namespace brittle
