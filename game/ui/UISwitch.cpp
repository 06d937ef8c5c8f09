/*
 * Keeps a boolean, the knob and the lit track in step. Both setters store the value before calling
 * UpdateState, which reads it from the member, and a tap goes through the notifying one.
 */
#include "game/ui/UISwitch.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace brittle {

void UISwitch::Awake() {
    if (auto button = GetComponent<engine::ui::Button>())
        button->onClick.Add(engine::Ref<engine::Object>(this), [this] { Switch(); });
}

void UISwitch::Start() {
    UpdateState(false);
}

void UISwitch::state(bool value) {
    if (value == mState) return;
    mState = value;
    UpdateState(true);
    OnStateChanged.Invoke();
}

void UISwitch::SetState(bool value) {
    mState = value;
    UpdateState(false);
}

void UISwitch::UpdateState(bool animated) {
    // Stopped even for a direct placement, since a slide still running would pull the knob away
    // again.
    sliderTween.Kill(false);
    sliderTween = {};
    if (onTrack) onTrack->SetActive(mState);
    if (!slider) return;
    const engine::Vector3 target = KnobPosition(mState);
    if (animated) {
        sliderTween =
            engine::Tweens::MoveLocal(slider, target, kSlideDuration).SetEase(engine::Ease::OutCubic);
    } else {
        slider->SetLocalPosition(target);
    }
}

}  // namespace brittle
