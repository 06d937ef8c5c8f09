#pragma once
// Slider: a value between minValue and maxValue shown by a fill and a handle, set by pressing and dragging.
//
// Value rules: SetValue limits the value to [minValue, maxValue] (wholeNumbers: rounds it to the nearest
// whole number first, halves away from zero) and fires onValueChanged with the new value only when it
// changed. SetValueWithoutNotify does the same without the event. Changing the limits or wholeNumbers applies
// the rules to the value at once (SetMinValue...; onValueChanged fires when that changes the value).
//
// Look: the fill's rectangle spans from the start of its parent's rectangle to the normalized value
// (anchors 0 .. n along the direction, full across it); the handle's anchors sit at n. Their offsets and
// sizes are left as laid out.
//
// Pointer: a press on the slider (not interactable: nothing) puts the value at the point of the press along
// the handle's parent rectangle (or the fill's parent, or the slider's own rectangle when neither is set);
// dragging moves it with the pointer. A press on the handle itself keeps the handle under the finger
// instead of jumping its centre to the point.

#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider, Selectable>,
               public InitializePotentialDragHandler,
               public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return mMinValue; }
    float maxValue() const { return mMaxValue; }
    bool wholeNumbers() const { return mWholeNumbers; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return mValue; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // (value - min) / (max - min), 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // Places the fill and the handle for the current value (done by every change; exposed for layouts).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    void Start() override;

private:
    void Set(float value, bool notify);
    float Clean(float value) const;
    void UpdateDrag(const PointerEventData& event);
    RectTransform* ClickRect() const;

    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    bool mWholeNumbers = false;
    float mValue = 0.0f;
    Vector2 mGrabOffset{0.0f};  // pointer to handle centre, canvas units, when the press was on the handle
};

}  // namespace engine::ui
