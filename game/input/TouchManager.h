#pragma once
// TouchManager: the playing field's gestures (tap, one-finger drag, two-finger zoom with pan) made from each
// frame's touches, and the test whether a screen point lies over the user interface.
//
// Touches: on a phone (touchDevice) the engine's touches of the frame; on a computer the mouse simulates
// them: the left button is finger 0; left Alt pressed while no finger is down turns on a second finger
// (finger 1) mirrored about the point where Alt was pressed, until the button is released; holding left
// Shift while dragging moves that centre with the mouse, so both fingers move together.
//
// Field touches (sceneTouches): a finger becomes one when it goes down off the interface and stays one
// until it lifts, wherever it slides; a finger that goes down on the interface never becomes one.
//
// Gestures, from the field touches, per frame:
//   tap   a finger that goes down and lifts without ever moving the tap tolerance (2% of the screen height,
//         in pixels, taken anew at each test) away from where it went down
//   zoom  every frame with exactly two field touches (no drag then)
//   drag  every frame with exactly one field touch
// Drag and zoom fire whatever the phases, also with zero movement, and only while somebody listens.
//
// The pointer test asks the interface's event system (SetUIEventSystem): with none active every point is
// off the interface (and a touch that begins is always a field touch).
//
// One live manager, on an object named "TouchManager" that survives scene changes; reading touches() or
// sceneTouches() creates it when there is none. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace brittle {

struct TapGesture {
    engine::Touch touch;         // as it was when the finger went down
    engine::Vector3 downPos{0};  // where it went down (pixels, z = 0)
};

struct DragGesture {
    engine::Touch touch;           // the one field touch of this frame
    engine::Vector3 dragDelta{0};  // its movement since the previous frame (pixels, z = 0)
};

struct ZoomGesture {
    std::array<engine::Touch, 2> touches;         // the two field touches, in field-touch order
    std::array<engine::Vector3, 2> dragDeltas{};  // their movements since the previous frame
    engine::Vector3 center{0};                    // midpoint of the two present positions
    engine::Vector3 panDelta{0};                  // movement of the midpoint since the previous frame
    float zoomDelta = 0;  // present distance minus the previous one, pixels; positive when spreading
};

// One interface element under a point, as the event system reports it.
struct UIRaycastHit {
    engine::Ref<engine::GameObject> gameObject;
};

// How the pointer test reaches the interface's event system; installed by whoever owns the event system.
// Both functions are asked at every test; nothing is cached.
struct UIEventSystemLink {
    std::function<bool()> isActive;  // an event system is active now
    // Casts a pointer event at the position against every ray caster of the event system, appending the
    // elements that receive pointer events, in the event system's order.
    std::function<void(engine::Vector2 position, std::vector<UIRaycastHit>& hits)> raycastAll;
};

class TouchManager : public engine::Behaviour<TouchManager> {
public:
    // True on a phone platform (Android, iPhone): the engine's touches are used as they are.
    static inline bool touchDevice = false;

    static inline engine::Event<const TapGesture&> OnTap;
    static inline engine::Event<const DragGesture&> OnDrag;
    static inline engine::Event<const ZoomGesture&> OnZoom;

    // The live manager, created on first use ("TouchManager", surviving scene changes). None without an
    // engine.
    static engine::Ref<TouchManager> instance();
    // This frame's raw touches, those over the interface included (an empty list without an engine).
    static const std::vector<engine::Touch>& touches();
    // This frame's field touches.
    static const std::vector<engine::Touch>& sceneTouches();

    // Whether the point (pixels; z ignored) lies over an interface element that receives pointer events.
    // False when no event system is active.
    static bool IsPointerOverUIObject(engine::Vector3 pos);
    // The same at the pointer's present position (the mouse, or on a touch screen the touch).
    static bool IsPointerOverUIObject();
    // The elements at the point, in the event system's order; a new empty list without an event system.
    static std::vector<UIRaycastHit> GetUIObjectUnderPointer(engine::Vector3 pos);
    static std::vector<UIRaycastHit> GetUIObjectUnderPointer();

    // Installs a link to an event system of the caller's (tests); with empty functions the interface's own
    // event system is asked again.
    static void SetUIEventSystem(UIEventSystemLink link);
    // The link in use: the one installed, or else the interface's own event system.
    static const UIEventSystemLink& EventSystemLink();

    // 2% of the screen height, in pixels.
    static float TapTolerance();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SimulateTouches();
    void TrackFieldTouches();

    static inline engine::Ref<TouchManager> _instance;
    static inline UIEventSystemLink sEventSystem;

    std::vector<engine::Touch> _touches;
    std::vector<engine::Touch> _sceneTouches;
    std::vector<engine::Vector3> mSceneDeltas;  // per field touch: its movement since last frame
    std::map<int, TapGesture> taps;
    bool touched = false;
    bool multitouch = false;
    engine::Vector3 firstTouch{0};
    engine::Vector3 secondTouch{0};
    engine::Vector3 touchesCenter{0};
};

}  // namespace brittle
