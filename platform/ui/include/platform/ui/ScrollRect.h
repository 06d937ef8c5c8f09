#pragma once
// ScrollRect: a horizontal scroll view. `content` (a child of `viewport`, usually wider than it) moves
// sideways under the finger; the viewport shows the part of it that is in view (put a RectMask on the
// viewport to clip the rest).
//
// Bounds: the content's and the viewport's rectangles, compared in the viewport's units. A content
// narrower than the viewport is treated as if it were as wide, stretched about its pivot.
//
// Dragging (a press on the view or anything inside it that takes no drag itself, then a move past the event
// system's drag threshold): the content follows the finger. Past an end, with movementType Elastic, the
// content moves less and less the further it goes (a rubber band: overshoot d becomes
// (1 - 1 / (d * 0.55 / viewWidth + 1)) * viewWidth); Clamped stops it at the ends; Unrestricted lets it go.
//
// Every frame (LateUpdate, on real time, so a paused game still scrolls):
//   not dragging, past an end, Elastic  the content springs back to the end with a critically damped spring
//                                       that takes about `elasticity` seconds and comes to rest exactly
//                                       at the end
//   not dragging, inertia               the content keeps its velocity, which decays by decelerationRate
//                                       per second (velocity *= decelerationRate ^ dt) and stops below 1
//                                       unit per second
//   dragging, inertia                   the velocity follows the finger's (a smoothed measure of the
//                                       content's movement per second)
//   a press (InitializePotentialDrag)   stops the velocity: a finger put down stops a flinging list
// onValueChanged fires with normalizedPosition in the LateUpdate of every frame in which the content's place
// or size, or the view's size, changed since the last LateUpdate (and in its first LateUpdate).
//
// normalizedPosition (x; y is always 0): 0 with the content's left edge at the viewport's left edge, 1 with
// the right edges together, in between proportionally, beyond 0 .. 1 past the ends. Setting it moves the
// content there at once and stops the horizontal velocity (so a tween of it is not fought by inertia). A
// content no wider than the view reads 0 (1 once it has been pushed left of the view's left edge), and
// setting it does nothing.
//
// A canvas group above that is not interactable stops new drags (a drag under way goes on to its end).

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;       // off: the content does not follow the finger
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Event<Vector2> onValueChanged;

    // Canvas units per second along x (y always 0).
    Vector2 velocity() const { return mVelocity; }
    void SetVelocity(Vector2 value) { mVelocity = value; }
    void StopMovement() { mVelocity = {0.0f, 0.0f}; }
    bool dragging() const { return mDragging; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), 0.0f}; }
    void SetNormalizedPosition(Vector2 value) { SetHorizontalNormalizedPosition(value.x); }
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    // The viewport's rectangle (its own units) and the content's bounds in the same units.
    Rect viewBounds() const;
    Rect contentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    // How far the content must move along x to be back within the ends, if moved by delta first.
    float CalculateOffset(float delta) const;
    void SetContentX(float anchoredX);
    bool LocalPointInView(Vector2 screenPoint, Vector2& out) const;
    void NotifyIfChanged();

    Vector2 mVelocity{0.0f};
    bool mDragging = false;
    Vector2 mPointerStartLocal{0.0f};
    Vector2 mContentStartPosition{0.0f};
    float mPrevContentX = 0.0f;
    bool mHasPrev = false;
    Rect mPrevContentBounds;
    Rect mPrevViewBounds;
};

}  // namespace engine::ui
