/*
 * Turns each frame's touches into taps, drags and zooms and raises them as static events. Update
 * first fills the raw list, from the device or from the mouse, then filters it into field touches
 * by comparing it with the previous frame's field list. The filtered list and its parallel list of
 * movements feed the tap tracking, and after the taps at most one zoom or drag is raised. Handlers
 * run synchronously inside Update. The pointer tests go through an event system link that is
 * looked up at each call.
 */
#include "game/input/TouchManager.h"

#include <glm/geometric.hpp>

#include "platform/device/Device.h"
#include "platform/screen/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHits.h"

namespace brittle {

using engine::Input;
using engine::Key;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector3;

namespace {

Vector3 Point(engine::Vector2 p) {
    return Vector3(p.x, p.y, 0);
}

Touch Simulated(int finger, Vector3 position, TouchPhase phase) {
    Touch t;
    t.fingerId = finger;
    t.position = engine::Vector2(position.x, position.y);
    t.phase = phase;
    return t;
}

}  // namespace

engine::Ref<TouchManager> TouchManager::instance() {
    if (!_instance && engine::Engine::Exists()) {
        auto go = engine::GameObject::Create("TouchManager");
        go->AddComponent<TouchManager>();  // its Awake makes it the live instance
        // Looks the component up directly if Awake has not set the instance by the time
        // AddComponent returns.
        if (!_instance) _instance = go->GetComponent<TouchManager>();
    }
    return _instance;
}

const std::vector<Touch>& TouchManager::touches() {
    // A static list, because the caller receives a reference that must outlive the call even when
    // there is no manager.
    static const std::vector<Touch> none;
    auto manager = instance();
    return manager ? manager->_touches : none;
}

const std::vector<Touch>& TouchManager::sceneTouches() {
    static const std::vector<Touch> none;
    auto manager = instance();
    return manager ? manager->_sceneTouches : none;
}

void TouchManager::Awake() {
    engine::DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));
    _instance = engine::Ref<TouchManager>(this);
    touchDevice = engine::Device::IsPhone();
    _touches.clear();
    _sceneTouches.clear();
    mSceneDeltas.clear();
    taps.clear();
}

void TouchManager::OnDestroy() {
    // Only the live instance clears the link, so destroying an older manager leaves a newer one in
    // place.
    if (_instance == engine::Ref<TouchManager>(this)) _instance = {};
}

float TouchManager::TapTolerance() {
    return float(engine::Screen::height()) / 50.f;
}

void TouchManager::Update() {
    if (touchDevice) {
        _touches = Input::touches();
    } else {
        _touches.clear();
        SimulateTouches();
    }
    TrackFieldTouches();
}

void TouchManager::SimulateTouches() {
    const Vector3 mouse = Input::mousePosition();
    if (!touched) {
        if (Input::GetKeyDown(Key::LeftAlt)) {
            multitouch = true;
            touchesCenter = mouse;
        } else if (Input::GetKeyUp(Key::LeftAlt)) {
            multitouch = false;
        }
    } else if (multitouch && Input::GetKey(Key::LeftShift)) {
        // Must run before firstTouch takes the new position, since it needs last frame's. Shifting
        // the centre by d moves the mirrored finger by 2d - d = d, the same as the first finger.
        touchesCenter += mouse - firstTouch;
    }

    TouchPhase phase;
    if (Input::GetMouseButtonDown(0)) {
        phase = TouchPhase::Began;
        touched = true;
    } else if (Input::GetMouseButton(0)) {
        phase = TouchPhase::Moved;
    } else if (Input::GetMouseButtonUp(0)) {
        phase = TouchPhase::Ended;
        touched = false;
        multitouch = false;
    } else {
        // No button is involved, so the list stays empty as Update cleared it.
        return;
    }

    firstTouch = mouse;
    _touches.push_back(Simulated(0, firstTouch, phase));
    if (multitouch) {
        // Point reflection about the centre: with the centre at x = 100 and the mouse at x = 130,
        // the second finger is at x = 70.
        secondTouch = touchesCenter - (firstTouch - touchesCenter);
        _touches.push_back(Simulated(1, secondTouch, phase));
    }
}

void TouchManager::TrackFieldTouches() {
    // Last frame's field positions, gathered before the list is replaced below. They tell which
    // fingers are already accepted and give each one's movement.
    std::map<int, engine::Vector2> last;
    for (const Touch& t : _sceneTouches) last[t.fingerId] = t.position;

    std::vector<Touch> field;
    std::vector<Vector3> deltas;
    for (const Touch& t : _touches) {
        auto was = last.find(t.fingerId);
        // The interface is asked only when a finger begins; one already in the field stays
        // accepted without another ray cast.
        const bool take =
            (t.phase == TouchPhase::Began && !IsPointerOverUIObject(Point(t.position))) || was != last.end();
        if (!take) continue;
        field.push_back(t);
        // A finger new to the field has no earlier position, so its movement is zero. This list
        // must stay index for index with the field touches.
        deltas.push_back(was != last.end() ? Point(t.position - was->second) : Vector3(0));
    }
    _sceneTouches = std::move(field);
    mSceneDeltas = std::move(deltas);

    // Taps, in field-touch order. Copies: a handler may read the lists while they are walked.
    const std::vector<Touch> current = _sceneTouches;
    const std::vector<Vector3> moved = mSceneDeltas;
    for (const Touch& t : current) {
        auto tap = taps.find(t.fingerId);
        const auto away = [&] { return glm::length(Point(t.position) - tap->second.downPos); };
        switch (t.phase) {
            case TouchPhase::Began:
                taps[t.fingerId] = TapGesture{t, Point(t.position)};
                break;
            case TouchPhase::Moved:
                // Leaving the tolerance drops the tap for good, even if the finger comes back. On
                // a screen 1000 pixels high the limit is 20, and exactly 20 already counts as
                // away.
                if (tap != taps.end() && away() >= TapTolerance()) taps.erase(tap);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                if (tap != taps.end()) {
                    // Copied because the erase destroys the entry, which is gone before any
                    // handler runs.
                    const TapGesture gesture = tap->second;
                    taps.erase(tap);
                    // Tested again at the lift, as the finger may have travelled since its last
                    // Moved phase.
                    if (glm::length(Point(t.position) - gesture.downPos) < TapTolerance())
                        OnTap.Invoke(gesture);
                }
                break;
            case TouchPhase::Canceled:
                if (tap != taps.end()) taps.erase(tap);
                break;
        }
    }

    // Fingers that lift this frame still count here. With none, or with three or more, neither
    // zoom nor drag is raised.
    if (current.size() == 2) {
        if (OnZoom.IsEmpty()) return;
        ZoomGesture zoom;
        zoom.touches = {current[0], current[1]};
        zoom.dragDeltas = {moved[0], moved[1]};
        const Vector3 t0 = Point(current[0].position), t1 = Point(current[1].position);
        // Previous positions are recovered by subtracting the movements. If one finger rests at x
        // = 0 and the other goes from 90 to 100, zoomDelta is 10, the centre is 50 and panDelta is
        // 5.
        const Vector3 p0 = t0 - moved[0], p1 = t1 - moved[1];
        zoom.center = (t0 + t1) * 0.5f;
        zoom.panDelta = zoom.center - (p0 + p1) * 0.5f;
        zoom.zoomDelta = glm::length(t0 - t1) - glm::length(p0 - p1);
        OnZoom.Invoke(zoom);
    } else if (current.size() == 1) {
        if (OnDrag.IsEmpty()) return;
        OnDrag.Invoke(DragGesture{current[0], moved[0]});
    }
}

namespace {

// The interface's own event system, asked unless a test installed a link of its own.
const UIEventSystemLink& EngineEventSystem() {
    static const UIEventSystemLink link{
        [] { return bool(engine::ui::EventSystem::current()); },
        [](engine::Vector2 position, std::vector<UIRaycastHit>& hits) {
            for (const engine::ui::RaycastResult& r : engine::ui::RaycastAll(position))
                hits.push_back({r.gameObject});
        }};
    return link;
}

}  // namespace

const UIEventSystemLink& TouchManager::EventSystemLink() {
    // An installed link counts only when both its functions are set; otherwise the engine's own is
    // used.
    return sEventSystem.isActive && sEventSystem.raycastAll ? sEventSystem : EngineEventSystem();
}

bool TouchManager::IsPointerOverUIObject(Vector3 pos) {
    const UIEventSystemLink& link = EventSystemLink();
    if (!link.isActive()) return false;
    std::vector<UIRaycastHit> hits;
    link.raycastAll(engine::Vector2(pos.x, pos.y), hits);
    return !hits.empty();
}

bool TouchManager::IsPointerOverUIObject() {
    return IsPointerOverUIObject(Input::mousePosition());
}

std::vector<UIRaycastHit> TouchManager::GetUIObjectUnderPointer(Vector3 pos) {
    std::vector<UIRaycastHit> hits;
    const UIEventSystemLink& link = EventSystemLink();
    if (link.isActive()) link.raycastAll(engine::Vector2(pos.x, pos.y), hits);
    return hits;
}

std::vector<UIRaycastHit> TouchManager::GetUIObjectUnderPointer() {
    return GetUIObjectUnderPointer(Input::mousePosition());
}

void TouchManager::SetUIEventSystem(UIEventSystemLink link) {
    sEventSystem = std::move(link);
}

}  // namespace brittle
