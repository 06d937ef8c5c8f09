/*
 * Clones an inactive template at each missed tap, then runs two tweens of equal length on the
 * copy, one growing it and one fading it. The scale tween destroys the copy when it completes. No
 * list of marks is kept: they are counted by name prefix among the template's siblings.
 */
#include "game/level/MissMark.h"

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

namespace {
constexpr float kStartScale = 0.55f;
}

void MissMark::Show(engine::Vector2 screenPoint) {
    if (!source) return;
    auto parent = source->transform().parent();
    auto parentRect =
        parent ? parent->GetComponent<engine::ui::RectTransform>() : engine::Ref<engine::ui::RectTransform>();
    engine::Vector2 local;
    if (!parentRect || !engine::ui::ScreenPointToLocalPoint(*parentRect, screenPoint, local)) return;

    engine::Ref<engine::GameObject> mark = engine::Instantiate(source, parent, false);
    mark->name = kPrefix + std::to_string(mCount++) + ")";
    if (auto rect = mark->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(local);
    mark->transform().SetLocalScale(engine::Vector3(kStartScale));
    // The copy starts inactive like its template, so it is placed and scaled before it shows.
    mark->SetActive(true);
    // Real time lets the mark finish even while game time is stopped.
    engine::Tweens::Scale(engine::Ref<engine::Transform>(mark->transform()), 1.0f, kSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetRealTime()
        .OnComplete([mark] { engine::Destroy(mark); });
    if (auto group = mark->GetComponent<engine::ui::CanvasGroup>()) {
        group->alpha = 1;
        engine::Tweens::Fade(group, 0.0f, kSeconds).SetEase(engine::Ease::InQuad).SetRealTime();
    }
}

int MissMark::shown() const {
    int count = 0;
    if (!source || !source->transform().parent()) return 0;
    const engine::Transform& parent = *source->transform().parent();
    for (int i = 0; i < parent.childCount(); ++i) {
        const engine::GameObject& child = parent.GetChild(i)->gameObject();
        // The template is a sibling too; being inactive, it is not counted.
        if (child.activeSelf() && child.name.starts_with(kPrefix)) ++count;
    }
    return count;
}

}  // namespace brittle
