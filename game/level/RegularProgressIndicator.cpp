/*
 * Turns break events into slider positions. Start hides the fill and launches a routine that
 * subscribes to the object's break event and the level's completion event. Each break then
 * recounts the pieces and hands a fraction to MoveSlider, until completion removes the break
 * subscription. The chain variant inherits this flow and replaces only the counting.
 */
#include "game/level/RegularProgressIndicator.h"

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

void RegularProgressIndicator::Start() {
    ProgressIndicator::Start();
    if (sliderFill) sliderFill->SetActive(false);
    StartRoutine(Subscribe());
}

engine::Routine RegularProgressIndicator::Subscribe() {
    // Two ends of frames: the level has created its object and the object has gathered its pieces.
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    Level* level = Level::instance.Get();
    if (!level || !level->breakableObject) {
        engine::Log::Error("{}: no level with a breakable object to follow", gameObject().name);
        co_return;
    }
    const engine::Ref<engine::Object> self(this);
    // The handler is virtual, so a chain indicator subscribed here runs its own count.
    mPartBreakToken = level->breakableObject->OnPartBreak.Add(
        self, [this](engine::Ref<BreakablePart> part) { OnBreakablePartBreak(part); });
    level->OnComplete.Add(self, [this] { OnLevelComplete(); });
}

void RegularProgressIndicator::MoveSlider(float value) {
    partsSliderTween.Kill();
    if (!slider) return;
    partsSliderTween = engine::Tweens::SliderValue(slider, value, 0.2f).SetEase(engine::Ease::OutCubic);
}

void RegularProgressIndicator::OnBreakablePartBreak(engine::Ref<BreakablePart>) {
    Level* level = Level::instance.Get();
    if (!level || !level->breakableObject) return;
    const auto& parts = level->breakableObject->parts;
    if (sliderFill) sliderFill->SetActive(true);
    int broken = 0;
    // Recounting instead of adding one also picks up pieces broken before the subscription; 3
    // broken of 12 give 0.25.
    for (const auto& part : parts) broken += part && part->broken();
    MoveSlider(parts.empty() ? 0.f : float(broken) / float(parts.size()));
}

void RegularProgressIndicator::OnLevelComplete() {
    Level* level = Level::instance.Get();
    // A zero token means there is no subscription, so a second call removes nothing.
    if (level && level->breakableObject && mPartBreakToken)
        level->breakableObject->OnPartBreak.Remove(mPartBreakToken);
    mPartBreakToken = 0;
}

void ChainProgressIndicator::OnBreakablePartBreak(engine::Ref<BreakablePart>) {
    Level* level = Level::instance.Get();
    if (!level || !level->breakableObject) return;
    const auto& chain = level->breakableObject->chainParts;
    int inRow = 0;
    for (const auto& part : chain) {
        // With pieces 1, 2 and 4 of 5 broken, the walk stops at the third: inRow is 2 and the
        // slider moves to 0.4.
        if (!part || !part->broken()) break;
        ++inRow;
    }
    if (sliderFill) sliderFill->SetActive(inRow > 0);
    MoveSlider(chain.empty() ? 0.f : float(inRow) / float(chain.size()));
}

}  // namespace brittle
