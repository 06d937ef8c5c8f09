#pragma once
// What the event system tells interface components about the pointer, and the handler interfaces they
// implement to hear it. A component hears an event by deriving from the handler as well as from its base:
//   class Button : public engine::Behaviour<Button, Selectable>, public PointerClickHandler { ... };
// The event system sends each event to the first object, from the element hit up through its ancestors, that
// has an enabled component with that handler; every such component on that object gets it (component order).

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine::ui {

class Graphic;

// One pointer: a finger (pointerId = its finger id) or the mouse's left button (kMousePointerId).
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vector2 position{0.0f};         // screen pixels from the bottom-left, now
    Vector2 delta{0.0f};            // movement since the last event of this pointer, pixels
    Vector2 pressPosition{0.0f};    // where it went down
    bool pressed = false;           // down now
    bool dragging = false;          // a drag has begun (moved past the drag threshold with a drag handler)
    bool eligibleForClick = false;  // still can click (no drag has taken the press)

    Ref<GameObject> pointerEnter;     // the topmost element under the pointer (none: not over the interface)
    Ref<GameObject> pointerPress;     // the object that took the press (pointer-down or click handler)
    Ref<GameObject> pointerDrag;      // the object that takes the drag (drag handler), armed at the press
    Ref<GameObject> rawPointerPress;  // the element hit at the press, whether it handles anything or not
    Ref<Graphic> currentGraphic;      // the graphic hit now (none: nothing)
};

class PointerEnterHandler {
public:
    // The pointer came over this object or one of its children.
    virtual void OnPointerEnter(PointerEventData& event) = 0;

protected:
    ~PointerEnterHandler() = default;
};
class PointerExitHandler {
public:
    // The pointer left this object and all its children.
    virtual void OnPointerExit(PointerEventData& event) = 0;

protected:
    ~PointerExitHandler() = default;
};
class PointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& event) = 0;

protected:
    ~PointerDownHandler() = default;
};
class PointerUpHandler {
public:
    // Sent to the object that took the press, wherever the pointer is released (or when a drag takes it).
    virtual void OnPointerUp(PointerEventData& event) = 0;

protected:
    ~PointerUpHandler() = default;
};
class PointerClickHandler {
public:
    // Released over the same object that took the press, with no drag in between.
    virtual void OnPointerClick(PointerEventData& event) = 0;

protected:
    ~PointerClickHandler() = default;
};
class InitializePotentialDragHandler {
public:
    // At the press, on the object that would take a drag (a scroll view stops its inertia here).
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;

protected:
    ~InitializePotentialDragHandler() = default;
};
class BeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& event) = 0;

protected:
    ~BeginDragHandler() = default;
};
class DragHandler {
public:
    // Every move of the pointer while dragging (the first right after OnBeginDrag).
    virtual void OnDrag(PointerEventData& event) = 0;

protected:
    ~DragHandler() = default;
};
class EndDragHandler {
public:
    // The drag ended: released anywhere, or the pointer was cancelled.
    virtual void OnEndDrag(PointerEventData& event) = 0;

protected:
    ~EndDragHandler() = default;
};

}  // namespace engine::ui
