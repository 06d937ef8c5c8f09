#pragma once
// EventSystem: turns the pointer into interface events. One event system is active at a time: the one
// enabled last (current()); when it is disabled, the one enabled before it becomes current again.
//
// Ray cast (Raycast): every root canvas, topmost first (highest sortingOrder first; equal orders: the canvas
// enabled later first), and within a canvas the graphics in reverse draw order (the last drawn first). A
// graphic is hit when it is enabled and active, has raycastTarget, contains the point on screen, is not under
// a canvas group that stops blocking raycasts, and lies inside every RectMask above it. The layout of every
// canvas is brought up to date first.
//
// Where the pointer comes from (Update, every frame, from engine::Input): each touch of this frame is its own
// pointer (pointerId = finger id); in a frame without touches, the mouse's left button is the pointer
// (kMousePointerId) — a computer plays with the mouse, a phone with its fingers. A mouse press made up by a
// touch (Input::simulateMouseWithTouches) is never seen twice: the mouse counts only in frames without
// touches, and a release whose press was not seen does nothing. Tests and tools can feed pointers themselves
// with FeedPointer.
//
// What one pointer does, in order, each time it is fed:
//   every feed  the topmost hit becomes pointerEnter: OnPointerExit goes to the objects it left (from the
//               old element up to, not including, the nearest ancestor the old and new share),
//               OnPointerEnter to the objects it entered. A pointer that is up is over nothing for a touch
//               (no hover); the mouse hovers.
//   Down        pressPosition = position; pointerPress = the first object up from the hit with a
//               pointer-down handler (it gets OnPointerDown), or else the first with a click handler;
//               pointerDrag = the first with a drag handler (it gets OnInitializePotentialDrag);
//               eligibleForClick.
//   Move        when a drag is armed and not begun, and the pointer is down and has moved at least
//               pixelDragThreshold pixels from pressPosition: OnBeginDrag to pointerDrag; if the press was
//               taken by another object, that object gets OnPointerUp and loses the press (a drag that
//               starts on a button in a scroll view scrolls and does not click). While dragging, OnDrag
//               when the pointer moved (and once right after OnBeginDrag).
//   Up          OnPointerUp to pointerPress; OnPointerClick to it when it is also the click handler of the
//               element under the pointer now and the press is still eligible; OnEndDrag when dragging.
//   Cancel      as Up, but nothing clicks (the system took the touch away).
// A Down feed is followed by the Move step at once (a press can begin a drag only later, by moving). Feeding
// Move while nothing moved keeps the hover up to date with elements that moved under a still pointer. A
// touch pointer is forgotten after its Up or Cancel (its hover ends: OnPointerExit); the mouse pointer stays.
// Disabling the event system cancels every press.

#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerHits.h"

namespace engine::ui {

enum class PointerPhase { Down, Move, Up, Cancel };

class EventSystem : public Behaviour<EventSystem> {
public:
    float pixelDragThreshold = 10.0f;  // screen pixels a press must move before a drag begins
    // Off: Update reads no input (tests that feed pointers themselves, scripted tools).
    bool readInput = true;

    // The active event system, or none.
    static Ref<EventSystem> current();

    // Every hit at a screen point, topmost first (see above). Always a new list.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    // Whether the point is over an element that receives hits.
    bool IsPointerOverGameObject(Vector2 screenPoint) const { return !Raycast(screenPoint).empty(); }

    // Feeds one pointer's state for this moment (see the table above).
    void FeedPointer(int pointerId, Vector2 position, PointerPhase phase);
    // The pointer's state, or nullptr when it is unknown (never fed, or released and forgotten). Valid for
    // this call only.
    const PointerEventData* pointer(int pointerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessInput();
    void UpdateHover(PointerEventData& data, const Ref<GameObject>& target);
    void Press(PointerEventData& data, const Ref<GameObject>& target);
    void Release(PointerEventData& data, const Ref<GameObject>& target, bool cancelled);
    void Move(PointerEventData& data);

    std::unordered_map<int, PointerEventData> mPointers;
};

// The handler components of type H on the first object, from `start` up through its ancestors, that has at
// least one enabled such component; that object, or none.
template <class H>
Ref<GameObject> FindHandlerObject(const Ref<GameObject>& start);

// Calls fn(handler) on every enabled component of type H on the object; false when there was none.
template <class H, class F>
bool ExecuteOn(const Ref<GameObject>& object, F&& fn);

}  // namespace engine::ui

#include "platform/ui/EventSystem.inl"
