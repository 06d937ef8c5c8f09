/*
 * Tracks a pointer's press on a control and tints its target graphic to match. The pointer events
 * update the press fields, state() combines them with the interactable checks, and ApplyTint
 * writes the colour for the result. LateUpdate applies the tint again because the colours and the
 * canvas group's effect can change without a pointer event.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

// The press fields are left out, so a copy of a held control does not take over its press.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      colorMultiplier(other.colorMultiplier) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    // A press that slides off the control shows as normal, and as pressed again if the pointer
    // returns while still held.
    if (mPointerDown && mPointerInside) return State::Pressed;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Forgets a held press, so the control does not come back pressed when enabled again.
    mPointerDown = false;
    mPointerInside = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    Color c = normalColor;
    switch (state()) {
        case State::Normal:
            c = normalColor;
            break;
        case State::Pressed:
            c = pressedColor;
            break;
        case State::Disabled:
            c = disabledColor;
            break;
    }
    const float m = colorMultiplier;
    graphic->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (!IsInteractable()) return;
    mPointerDown = true;
    // Set here too, so a press shows even if no enter event came before it.
    mPointerInside = true;
    mPointerId = event.pointerId;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& event) {
    if (!mPointerDown || event.pointerId != mPointerId) return;
    mPointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& event) {
    // While the control is held, other pointers cannot change its look.
    if (mPointerDown && event.pointerId != mPointerId) return;
    mPointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& event) {
    if (mPointerDown && event.pointerId != mPointerId) return;
    mPointerInside = false;
    ApplyTint();
}

}  // namespace engine::ui
