/*
 * Scrolls a content rect along x inside a view by changing the content's anchored position.
 * OnBeginDrag records where pointer and content start, OnDrag places the content relative to
 * those, and after OnEndDrag LateUpdate takes over to spring back, glide or clamp. CalculateOffset
 * is the shared rule for how far the content must shift to cover the view again. NotifyIfChanged
 * ends each LateUpdate and also stores the position from which the next frame measures drag speed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace engine::ui {

namespace {

// A critically damped spring towards target that takes about smoothTime seconds (the classic game-gems form);
// velocity is the spring's state, carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite for a smooth time of zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), so a long step decays towards the target instead of blowing up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// Turns an overshoot into a smaller one that approaches viewSize as the pull grows. An overshoot
// of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) return view;
    return dynamic_cast<RectTransform*>(&transform());
}

Rect ScrollRect::viewBounds() const {
    RectTransform* view = ViewRect();
    return view ? view->rect() : Rect();
}

// Measured in the view's local space by way of world corners, so scale or rotation between content
// and view is accounted for.
Rect ScrollRect::contentBounds() const {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return {};
    const auto corners = c->GetWorldCorners();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& corner : corners) {
        const Vector3 p = view->InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect bounds(x0, y0, x1 - x0, y1 - y0);
    // A content smaller than the view counts as the view's size, grown about its pivot.
    const Rect viewRect = view->rect();
    const Vector2 pivot = c->pivot();
    if (bounds.width < viewRect.width) {
        // With a view of 200 and a content of 120, the excess is 80: pivot 0 keeps the left edge,
        // pivot 1 moves it left by 80 and so keeps the right edge.
        const float excess = viewRect.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = viewRect.width;
    }
    if (bounds.height < viewRect.height) {
        const float excess = viewRect.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = viewRect.height;
    }
    return bounds;
}

// The shift that makes the content cover the view again after a move by delta, or 0 if it still
// does. With the view at 0 to 200 and content at 0 to 500, a delta of 30 opens a gap on the left
// and gives -30.
float ScrollRect::CalculateOffset(float delta) const {
    if (movementType == MovementType::Unrestricted) return 0.0f;
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    const float min = bounds.xMin() + delta, max = bounds.xMax() + delta;
    if (min > view.xMin()) return view.xMin() - min;
    if (max < view.xMax()) return view.xMax() - max;
    return 0.0f;
}

void ScrollRect::SetContentX(float anchoredX) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 position = c->anchoredPosition();
    if (position.x == anchoredX) return;
    position.x = anchoredX;
    c->SetAnchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    if (bounds.width <= view.width) return view.xMin() > bounds.xMin() ? 1.0f : 0.0f;
    // The hidden part on the left as a share of all that is hidden: content from -75 to 425 in a
    // view from 0 to 200 gives 75 / 300 = 0.25.
    return (view.xMin() - bounds.xMin()) / (bounds.width - view.width);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    const float hidden = bounds.width - view.width;
    if (hidden <= 0) return;
    const float targetMin = view.xMin() - value * hidden;
    const float shift = targetMin - bounds.xMin();
    if (std::abs(shift) > 0.001f) SetContentX(c->anchoredPosition().x + shift);
    // Stops a running glide, which would carry the content away from the position just set.
    mVelocity.x = 0.0f;
}

bool ScrollRect::LocalPointInView(Vector2 screenPoint, Vector2& out) const {
    RectTransform* view = ViewRect();
    return view && ScreenPointToLocalPoint(*view, screenPoint, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    (void)event;
    // A press stops gliding content before any drag begins.
    mVelocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content || !CanvasGroup::EffectOn(gameObject()).interactable) return;
    // On failure mDragging stays unset, so OnDrag ignores the rest of this gesture.
    if (!LocalPointInView(event.position, mPointerStartLocal)) return;
    mContentStartPosition = content->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!mDragging || !content) return;
    Vector2 local;
    if (!LocalPointInView(event.position, local)) return;
    if (!horizontal) return;
    const float current = content->anchoredPosition().x;
    // Measured from the start of the drag, not from the last event, so the rubber resistance below
    // does not build up from event to event.
    float x = mContentStartPosition.x + (local.x - mPointerStartLocal.x);
    const float offset = CalculateOffset(x - current);
    x += offset;
    // Adding the offset put x exactly at the end; this gives part of the overshoot back. Pulled
    // 100 past the end in a view of 200, the offset is -100 and x ends about 43 past it.
    if (movementType == MovementType::Elastic && offset != 0.0f) x -= RubberDelta(offset, viewBounds().width);
    SetContentX(x);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    (void)event;
    mDragging = false;
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = Vector2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const float offset = CalculateOffset(0.0f);
    if (!mDragging && dt > 0 && (offset != 0.0f || mVelocity.x != 0.0f)) {
        const float current = c->anchoredPosition().x;
        float x = current;
        if (movementType == MovementType::Elastic && offset != 0.0f) {
            float speed = mVelocity.x;
            x = SmoothDamp(current, current + offset, speed, elasticity, dt);
            if (std::abs(speed) < 1.0f) speed = 0.0f;
            // The spring nears the end ever more slowly: the last tenth of a unit (well under a pixel) is
            // skipped, so the content comes to rest exactly at the end.
            if (speed == 0.0f && std::abs(current + offset - x) < 0.1f) x = current + offset;
            mVelocity.x = speed;
        } else if (inertia) {
            // decelerationRate is the share of speed kept per second, whatever the frame rate: at
            // 0.135, a speed of 1000 falls to 135 after one second.
            mVelocity.x *= std::pow(decelerationRate, dt);
            if (std::abs(mVelocity.x) < 1.0f) mVelocity.x = 0.0f;
            x += mVelocity.x * dt;
        } else {
            mVelocity.x = 0.0f;
        }
        // The move is not applied yet, so it is passed as a delta from the current position.
        if (movementType == MovementType::Clamped) x += CalculateOffset(x - current);
        SetContentX(x);
    }
    if (mDragging && inertia && dt > 0 && mHasPrev) {
        const float measured = (c->anchoredPosition().x - mPrevContentX) / dt;
        // Eases towards the measured speed, closing a fifth of the gap at a dt of 0.02, so one
        // uneven frame does not decide the glide after release. The cap at 1 prevents overshoot on
        // long frames.
        mVelocity.x += (measured - mVelocity.x) * std::min(1.0f, dt * 10.0f);
    }
    // Must come after the speed measurement, since it overwrites mPrevContentX.
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float x = c->anchoredPosition().x;
    const Rect bounds = contentBounds();
    const Rect view = viewBounds();
    if (mHasPrev && x == mPrevContentX && bounds == mPrevContentBounds && view == mPrevViewBounds) return;
    // The new state is stored before the listeners run, so if one of them moves the content, the
    // next call still sees and reports that change.
    mHasPrev = true;
    mPrevContentX = x;
    mPrevContentBounds = bounds;
    mPrevViewBounds = view;
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine::ui
