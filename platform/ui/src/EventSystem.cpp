/*
 * Turns touches and mouse input into pointer events for interface objects. Update lets only the
 * current system read input; ProcessInput maps it to phases, and FeedPointer ray casts the
 * position and passes the topmost hit to UpdateHover, Press, Move and Release. These share one
 * PointerEventData per pointer id, kept in mPointers from one call to the next, which is how a
 * press, drag or hover is remembered. Disabling a system cancels whatever its pointers had in
 * progress.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "CanvasWalk.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

namespace {

// Enabled event systems, in enabling order; the last alive one is current.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// A null reference is skipped here, so callers can pass a press or drag object that was not found
// or is gone.
template <class H, class F>
void Send(const Ref<GameObject>& object, F&& fn) {
    if (object) ExecuteOn<H>(object, fn);
}

}  // namespace

Ref<EventSystem> EventSystem::current() {
    auto& systems = EnabledSystems();
    // Destroyed systems are dropped first, so back() is the most recently enabled one that still
    // exists.
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    return systems.empty() ? Ref<EventSystem>() : systems.back();
}

void EventSystem::OnEnable() {
    EnabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
    // A press cannot outlive the system that tracks it: cancel them (buttons let go, drags end).
    std::vector<int> ids;
    // The ids are copied out because the handlers called below could change mPointers while it is
    // being walked. Sorting makes the order of the events independent of the map's order.
    for (const auto& [id, data] : mPointers) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        // Looked up afresh on each turn, since a handler run for an earlier pointer may have
        // removed this one.
        auto it = mPointers.find(id);
        if (it == mPointers.end()) continue;
        Release(it->second, {}, true);
        UpdateHover(it->second, {});
    }
    mPointers.clear();
    auto& systems = EnabledSystems();
    std::erase_if(systems, [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; });
}

// Lists the hits topmost first: canvases are drawn bottom to top and CollectGraphics returns draw
// order, so both loops run backwards. depth is the index in draw order within one canvas, so a
// higher value lies further in front.
std::vector<RaycastResult> EventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    std::vector<Ref<Canvas>> canvases = Canvas::RootCanvasesInDrawOrder();
    // Layout is brought up to date on all the canvases before testing, as the hit tests read
    // rectangles and corners that layout may move.
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas) canvas->UpdateLayout();
    }
    std::vector<GraphicEntry> entries;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = it->Get();
        if (!canvas) continue;
        // Entries hold raw pointers that are good only until the tree changes, so they are
        // gathered anew per canvas and turned into Refs in the results.
        entries.clear();
        CollectGraphics(*canvas, entries);
        for (int i = int(entries.size()) - 1; i >= 0; --i) {
            const GraphicEntry& entry = entries[size_t(i)];
            Graphic* graphic = entry.graphic;
            if (!graphic->raycastTarget || !entry.blocksRaycasts) continue;
            if (entry.clip && !entry.clip->Contains(screenPoint)) continue;
            if (!graphic->ContainsScreenPoint(screenPoint)) continue;
            RaycastResult hit;
            hit.gameObject = Ref<GameObject>(graphic->gameObject());
            hit.graphic = Ref<Graphic>(graphic);
            hit.canvas = *it;
            hit.sortingOrder = canvas->sortingOrder;
            hit.depth = i;
            hit.screenPosition = screenPoint;
            results.push_back(hit);
        }
    }
    return results;
}

// Returns null for an unknown id. A touch's data is erased once its Up or Cancel has been handled;
// the mouse's stays until the system is disabled.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = mPointers.find(pointerId);
    return it == mPointers.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
    if (!readInput || current().Get() != this) return;
    ProcessInput();
}

void EventSystem::ProcessInput() {
    // Touches win over the mouse: while there is at least one, the mouse is not fed at all, so one
    // gesture cannot arrive as two pointers.
    const std::vector<Touch> touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& touch : touches) {
            PointerPhase phase = PointerPhase::Move;
            switch (touch.phase) {
                case TouchPhase::Began:
                    phase = PointerPhase::Down;
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    phase = PointerPhase::Move;
                    break;
                case TouchPhase::Ended:
                    phase = PointerPhase::Up;
                    break;
                case TouchPhase::Canceled:
                    phase = PointerPhase::Cancel;
                    break;
            }
            FeedPointer(touch.fingerId, touch.position, phase);
        }
        return;
    }
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    const int id = PointerEventData::kMousePointerId;
    if (Input::GetMouseButtonDown(0)) {
        FeedPointer(id, position, PointerPhase::Down);
    } else if (Input::GetMouseButtonUp(0)) {
        FeedPointer(id, position, PointerPhase::Up);
    } else {
        FeedPointer(id, position, PointerPhase::Move);
    }
}

void EventSystem::FeedPointer(int pointerId, Vector2 position, PointerPhase phase) {
    // Has to be read before operator[] below creates the entry. A new pointer has no earlier
    // position, so its delta is zero rather than a jump from the origin.
    const bool known = mPointers.count(pointerId) != 0;
    PointerEventData& data = mPointers[pointerId];
    data.pointerId = pointerId;
    data.delta = known ? position - data.position : Vector2(0.0f);
    data.position = position;

    const std::vector<RaycastResult> hits = Raycast(position);
    const Ref<GameObject> top = hits.empty() ? Ref<GameObject>() : hits.front().gameObject;
    data.currentGraphic = hits.empty() ? Ref<Graphic>() : hits.front().graphic;
    const bool isMouse = pointerId == PointerEventData::kMousePointerId;

    switch (phase) {
        case PointerPhase::Down:
            UpdateHover(data, top);
            // A second Down without an Up between does not restart the press; it counts as a
            // movement.
            if (data.pressed) {
                Move(data);
            } else {
                Press(data, top);
                Move(data);
            }
            break;
        case PointerPhase::Move:
            // The mouse hovers without a button held, but a touch hovers only while pressed.
            UpdateHover(data, (isMouse || data.pressed) ? top : Ref<GameObject>());
            Move(data);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // The final position goes through Move first, so a drag receives its last OnDrag
            // before Release ends it.
            Move(data);
            Release(data, top, phase == PointerPhase::Cancel);
            // After release the mouse still rests over something, while a lifted finger is
            // nowhere: it leaves what it was over and its data is erased.
            if (isMouse) {
                UpdateHover(data, top);
            } else {
                UpdateHover(data, {});
                mPointers.erase(pointerId);
            }
            break;
    }
}

// Hover covers the target and all its ancestors. Going from child A to child B of one panel sends
// exit to A and enter to B; the panel, in both chains, gets neither. Both kinds are sent innermost
// first, exits before enters.
void EventSystem::UpdateHover(PointerEventData& data, const Ref<GameObject>& target) {
    if (data.pointerEnter == target) return;
    std::vector<Ref<GameObject>> newChain;
    for (GameObject* go = target.Get(); go;) {
        newChain.emplace_back(go);
        Transform* parent = go->transform().parent().Get();
        go = parent ? &parent->gameObject() : nullptr;
    }
    auto inNew = [&](GameObject* go) {
        return std::find(newChain.begin(), newChain.end(), Ref<GameObject>(go)) != newChain.end();
    };
    // The nearest ancestor shared by the old and new chains, or null if they share none; it and
    // everything above it stay hovered.
    GameObject* common = nullptr;
    std::vector<Ref<GameObject>> exited;
    for (GameObject* go = data.pointerEnter.Get(); go;) {
        if (inNew(go)) {
            common = go;
            break;
        }
        exited.emplace_back(go);
        Transform* parent = go->transform().parent().Get();
        go = parent ? &parent->gameObject() : nullptr;
    }
    // Set before the handlers run, so they already see the new target in the event data.
    data.pointerEnter = target;
    for (const Ref<GameObject>& go : exited) {
        Send<PointerExitHandler>(go, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (const Ref<GameObject>& go : newChain) {
        if (go.Get() == common) break;
        Send<PointerEnterHandler>(go, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::Press(PointerEventData& data, const Ref<GameObject>& target) {
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.pressPosition = data.position;
    // A press starts without movement, so a jump to the press position is not reported as a drag
    // delta.
    data.delta = Vector2(0.0f);
    data.rawPointerPress = target;

    const Ref<GameObject> downObject = FindHandlerObject<PointerDownHandler>(target);
    const Ref<GameObject> clickObject = FindHandlerObject<PointerClickHandler>(target);
    const Ref<GameObject> dragObject = FindHandlerObject<DragHandler>(target);
    // An object that handles clicks but not presses still becomes pointerPress, since Release
    // compares the click target with it.
    data.pointerPress = downObject ? downObject : clickObject;
    data.pointerDrag = dragObject;
    Send<PointerDownHandler>(downObject, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    Send<InitializePotentialDragHandler>(
        dragObject, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    if (!data.pressed || !data.pointerDrag) return;
    bool began = false;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        // With a threshold of 10, a move of (6, 8) has length 10 and begins the drag. A threshold
        // of 0 begins it on the Move right after Press, and a negative one turns dragging off.
        if (glm::length(moved) < pixelDragThreshold || pixelDragThreshold < 0) return;
        data.dragging = true;
        began = true;
        const Ref<GameObject> dragObject = data.pointerDrag;
        Send<BeginDragHandler>(dragObject, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        // When another object takes over as the dragged one, such as a list under a pressed
        // button, the pressed object gets its pointer up now and no click later. If both are the
        // same object, the press and its click remain.
        if (data.pointerPress && data.pointerPress != dragObject) {
            const Ref<GameObject> pressObject = data.pointerPress;
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
            Send<PointerUpHandler>(pressObject, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        }
    }
    // OnDrag follows OnBeginDrag in the same call even with no delta; after that it is sent only
    // when the pointer has moved.
    if (data.dragging && (began || data.delta != Vector2(0.0f))) {
        Send<DragHandler>(data.pointerDrag, [&](DragHandler& h) { h.OnDrag(data); });
    }
}

// Ends a press in a fixed order: pointer up, click, end of drag. A cancelled press still gets its
// pointer up and end of drag, but no click.
void EventSystem::Release(PointerEventData& data, const Ref<GameObject>& target, bool cancelled) {
    if (!data.pressed) return;
    const Ref<GameObject> pressObject = data.pointerPress;
    const Ref<GameObject> dragObject = data.pointerDrag;
    const bool wasDragging = data.dragging;
    // Decided before any handler runs, as they may change the data or the tree. Press and release
    // need not hit the same graphic: the label and the icon of one button count as a click if both
    // lead to that button.
    const bool click = !cancelled && data.eligibleForClick && pressObject &&
                       FindHandlerObject<PointerClickHandler>(target) == pressObject;
    data.pressed = false;
    data.eligibleForClick = false;
    Send<PointerUpHandler>(pressObject, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (click)
        Send<PointerClickHandler>(pressObject, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    // dragging and the object references are cleared only after this, so OnEndDrag still finds
    // them in the event data.
    if (wasDragging) Send<EndDragHandler>(dragObject, [&](EndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    data.rawPointerPress.Reset();
}

}  // namespace engine::ui
