/*
 * Keeps a value between two limits, shows it through the anchors of a fill and a handle, and turns
 * pointer positions back into values. Every change goes through Set, which cleans the value,
 * updates the visuals and then notifies if the value really changed. Changing a limit or the
 * whole-number setting runs Set on the current value again, so it stays within the rules.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace engine::ui {

namespace {

int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::Clean(float value) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(mMinValue, mMaxValue), hi = std::max(mMinValue, mMaxValue);
    if (mWholeNumbers) value = std::round(value);
    return std::clamp(value, lo, hi);
}

void Slider::Set(float value, bool notify) {
    const float clean = Clean(value);
    const bool changed = clean != mValue;
    mValue = clean;
    // Needed even for an unchanged value: 5 sits halfway between 0 and 10, but at a quarter once
    // the maximum is 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(mValue);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    mMinValue = value;
    Set(mValue, true);
}

void Slider::SetMaxValue(float value) {
    mMaxValue = value;
    Set(mValue, true);
}

void Slider::SetWholeNumbers(bool value) {
    mWholeNumbers = value;
    Set(mValue, true);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, a value of 2
    // gives -8 / -10 = 0.8.
    if (mMaxValue == mMinValue) return 0.0f;
    return std::clamp((mValue - mMinValue) / (mMaxValue - mMinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(mMinValue + (mMaxValue - mMinValue) * value);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // The other axis keeps anchors 0 to 1 and so spans the parent. At n = 0.3 the fill covers
        // 0 to 0.3, or 0.7 to 1 when reversed.
        Vector2 min(0.0f), max(1.0f);
        if (reversed) {
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min(0.0f), max(1.0f);
        // Equal anchors form a single point on this axis, so the handle keeps its own size and
        // only moves.
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::Start() {
    UpdateVisuals();
}

// Anchors are fractions of the parent's rect, so the pointer has to be measured in that same rect
// for the handle to follow it.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handleRect.Get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(handle->parent().Get())) return parent;
    }
    if (RectTransform* fill = fillRect.Get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(fill->parent().Get())) return parent;
    }
    return dynamic_cast<RectTransform*>(&transform());
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    mGrabOffset = Vector2(0.0f);
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 local;
        const Rect r = handle->rect();
        if (ScreenPointToLocalPoint(*handle, event.position, local) && r.Contains(local)) {
            // UpdateDrag subtracts this, so a handle gripped 6 units right of its centre stays
            // gripped there instead of jumping to centre on the pointer.
            mGrabOffset = local - r.center();
            return;  // a press on the handle does not move it
        }
    }
    UpdateDrag(event);
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    (void)event;
}

void Slider::OnDrag(PointerEventData& event) {
    if (!IsInteractable()) return;
    UpdateDrag(event);
}

void Slider::UpdateDrag(const PointerEventData& event) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Vector2 local;
    if (!ScreenPointToLocalPoint(*area, event.position, local)) return;
    const int axis = AxisOf(direction);
    const Rect r = area->rect();
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    const float start = axis == 0 ? r.x : r.y;
    // With a rect from -100 to 100 and no grab offset, a local x of 30 gives 130 / 200 = 0.65, or
    // 0.35 when reversed.
    float n = std::clamp((local[axis] - mGrabOffset[axis] - start) / length, 0.0f, 1.0f);
    if (Reversed(direction)) n = 1.0f - n;
    SetNormalizedValue(n);
}

}  // namespace engine::ui
