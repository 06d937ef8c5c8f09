/*
 * Times and builds the opening countdown of levels whose kind has a time limit. Start hides the
 * template and launches one routine, which decides only when each item appears. Every item is a
 * separate clone whose chained tweens grow it, fade it and destroy it, so the routine never
 * touches an item again.
 */
#include "game/level/StartCounter.h"

#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

void StartCounter::Start() {
    if (sourceItem) sourceItem->SetActive(false);
    if (Profile::currentLevel && RulesOf(Profile::currentLevel->info.kind).hasTimeLimit)
        StartRoutine(Countdown());
}

engine::Routine StartCounter::Countdown() {
    const double begin = engine::Time::timeAsDouble();
    for (int i = 3; i >= 0; --i) {
        // Item 3 at 0.5 s, 2 at 1.5 s, 1 at 2.5 s, the word at 3.5 s; the routine ends at 4.5 s.
        const double at = 0.5 + double(3 - i);
        // Subtracting the time already spent keeps the schedule absolute: if item 3 really came at
        // 0.52 s, the wait for item 2 is 1.5 - 0.52 = 0.98 s.
        co_await engine::WaitSeconds(float(at - (engine::Time::timeAsDouble() - begin)));
        if (i > 0)
            AddItem(std::to_string(i), kDigitFontSize);
        else
            AddItem(Strings::Get("Level_Counter").ToString(), kWordFontSize);
    }
    co_await engine::WaitSeconds(float(4.5 - (engine::Time::timeAsDouble() - begin)));
}

void StartCounter::AddItem(const std::string& text, int fontSize) {
    if (!sourceItem) return;
    const engine::Ref<engine::GameObject> item =
        engine::Instantiate(sourceItem, sourceItem->transform().parent(), false);
    item->SetActive(true);
    if (auto label = item->GetComponentInChildren<engine::ui::Text>()) {
        label->SetText(text);
        label->fontSize = fontSize;
        label->resizeTextMaxSize = fontSize;  // a label with best fit (the layout's) shrinks a long word
    }
    const engine::Ref<engine::Transform> transform(&item->transform());
    const engine::Ref<engine::ui::CanvasGroup> group = item->GetComponent<engine::ui::CanvasGroup>();
    // The callbacks hold their own copies of the references, since they run after AddItem has
    // returned.
    engine::Tweens::Scale(transform, 1.5f, 1.0f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([transform, group, item] {
            engine::Tweens::Scale(transform, 3.0f, 0.8f).SetEase(engine::Ease::OutCubic);
            if (group) {
                engine::Tweens::Fade(group, 0.0f, 0.8f).SetEase(engine::Ease::OutCubic).OnComplete([item] {
                    engine::Destroy(item);
                });
            } else {
                // Without a canvas group there is nothing to fade, so a plain delay as long as the
                // growth ends the clone.
                engine::Tweens::DelayedCall(
                    0.8f, [item] { engine::Destroy(item); }, item);
            }
        });
}

}  // namespace brittle
