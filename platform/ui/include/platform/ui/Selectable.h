#pragma once
// Selectable: the base of controls the pointer works (Button, Slider). It keeps the control's state and tints
// its target graphic by it:
//   disabled  interactable off, or a canvas group above not interactable   -> disabledColor
//   pressed   held down by a pointer that is over the control               -> pressedColor
//   normal    otherwise                                                     -> normalColor
// The tint multiplies the graphic's own colour (Graphic::SetTint), times colorMultiplier.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the Graphic on the same object, if any (taken at Awake)
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    // interactable and every canvas group above lets it be.
    bool IsInteractable() const;
    State state() const;
    // Whether a pointer holds the control down (wherever it is now).
    bool isPointerDown() const { return mPointerDown; }
    bool isPointerInside() const { return mPointerInside; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint up to date with a state that canvas groups can change at any time.
    void LateUpdate() override;
    void ApplyTint();

    bool mPointerDown = false;
    bool mPointerInside = false;
    int mPointerId = 0;  // the pointer holding it down
};

}  // namespace engine::ui
