/*
 * Sets the starting pose at once, then lets three tweens with the same delay run independently for
 * scale, x and y. Each works through captured handles, and the y tween decides when the object
 * goes.
 */
#include "game/level/FlyingImage.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

void FlyingImage::Start() {
    const engine::Ref<engine::Transform> self(&transform());
    const engine::Ref<engine::GameObject> object(&gameObject());
    const engine::Ref<engine::ui::CanvasGroup> group = GetComponent<engine::ui::CanvasGroup>();
    transform().SetPosition(fromPosition);
    transform().SetLocalScale(engine::Vector3(1.0f));
    if (group) group->alpha = 0;

    // The second half is created when the first completes, so the delay applies once. Opacity
    // waits for the tween's start, which keeps a delayed coin unseen at its origin.
    engine::Tweens::Scale(self, 1.2f, kDuration / 2)
        .SetDelay(startDelay)
        .SetEase(engine::Ease::InQuad)
        .SetRealTime()
        .OnStart([group] {
            if (group) group->alpha = 1;
        })
        .OnComplete([self] {
            engine::Tweens::Scale(self, 1.0f, kDuration / 2).SetEase(engine::Ease::OutQuad).SetRealTime();
        });
    // Each axis has its own tween because the easings differ: at half time x has covered 75% of
    // its way and y 50%. The setter re-reads the position and replaces one coordinate, so neither
    // tween undoes the other's work.
    engine::Tweens::To<float>(
        self, [self] { return self ? self->position().x : 0.0f; },
        [self](const float& x) {
            if (!self) return;
            engine::Vector3 p = self->position();
            p.x = x;
            self->SetPosition(p);
        },
        toPosition.x, kDuration)
        .SetDelay(startDelay)
        .SetEase(engine::Ease::OutQuad)
        .SetRealTime();
    engine::Tweens::To<float>(
        self, [self] { return self ? self->position().y : 0.0f; },
        [self](const float& y) {
            if (!self) return;
            engine::Vector3 p = self->position();
            p.y = y;
            self->SetPosition(p);
        },
        toPosition.y, kDuration)
        .SetDelay(startDelay)
        .SetEase(engine::Ease::Linear)
        .SetRealTime()
        .OnComplete([object] { engine::Destroy(object); });
}

}  // namespace brittle
