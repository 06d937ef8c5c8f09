#pragma once
// The engine's input system (frame step 2): turns the window's events, scripted actions and events posted
// by tests into this frame's input state, which Input.h reads.
//
// Each frame, in this order:
//   1. last frame's "went down" and "went up" end; Ended and Canceled touches leave the list; the other
//      touches become Stationary
//   2. the events carried over from last frame (below), then the scripted actions due in this frame (and any
//      of earlier frames not yet played), then the events posted since last frame, then the window's events
//      are applied in that order
//   3. the screen follows the window's drawable size; a quit request of the window asks the engine to quit
// A button, key or finger changes at most once per frame: the event that would change it a second time
// waits, with every event after it, for the next frame. A tap inside one frame is therefore seen as down in
// this frame and up in the next.
//
// With Application::multiTouchEnabled off, only the first finger down is reported until it lifts.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Systems.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"

namespace engine {

class Window;

// This frame's state, as Input.h reports it.
struct InputState {
    std::vector<Touch> touches;
    Vector2 mousePosition{0.0f};
    Vector2 scroll{0.0f};
    std::array<bool, kMouseButtonCount> buttonHeld{}, buttonDown{}, buttonUp{};
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
};

class InputManager final : public InputSystem {
public:
    // With a window, its events are read every frame (SDL); without one only scripted and posted input.
    // The window must outlive the manager.
    explicit InputManager(Window* window = nullptr);
    ~InputManager() override;

    // The manager of the current engine, or nullptr (no engine, or another input system).
    static InputManager* Current();

    void BeginFrame() override;
    const InputState& state() const { return mState; }

    // An event applied in the next frame's input step, after the scripted ones.
    void Post(const InputEvent& event);

    // Scripted actions (InputScript.h): each plays in its frame (Time::frameCount()); one whose frame has
    // passed plays in the next frame. A tap and a key press release in the frame after.
    void Schedule(const InputAction& action);
    void Schedule(const std::vector<InputAction>& actions);
    void Tap(int64_t frame, Vector2 position);
    void Down(int64_t frame, Vector2 position);
    void Up(int64_t frame, Vector2 position);
    void PressKey(int64_t frame, Key key);
    int pendingActions() const { return int(mScheduled.size()); }

    // The window asked to close (its close button, the system ending the app).
    bool quitRequested() const;

private:
    struct TrackedTouch {
        Touch touch;
        int64_t finger = 0;     // the platform's number
        Vector2 frameStart{0};  // position at the start of the frame
        bool changed = false;   // began, ended or was cancelled this frame
        bool primary = false;   // drives mouse button 0
    };
    // A scripted step: what an action becomes in its frame.
    struct Step {
        int64_t frame;
        enum class What { PointerDown, PointerUp, KeyDown, KeyUp } what;
        Vector2 position;
        Key key;
    };

    void EndLastFrame();
    void TakeDueSteps(std::vector<InputEvent>& out);
    void PollWindow(std::vector<InputEvent>& out);
    // False when the event would change something a second time this frame (nothing is changed then).
    bool Apply(const InputEvent& event);
    bool ApplyButton(int button, bool down, Vector2 position);
    bool ApplyKey(Key key, bool down);
    bool ApplyTouch(const InputEvent& event);
    bool ApplyFocusLost();
    void Publish();
    TrackedTouch* FindLive(int64_t finger);
    int FreeFingerId() const;

    Window* mWindow;
    InputState mState;
    std::array<bool, kMouseButtonCount> mButtonChanged{};
    std::array<bool, kKeyCount> mKeyChanged{};
    std::vector<TrackedTouch> mTouches;
    std::vector<int64_t> mIgnoredFingers;  // fingers beyond the first while multi-touch is off
    std::vector<InputEvent> mCarried;
    std::vector<InputEvent> mPosted;
    std::vector<Step> mScheduled;  // in frame order, then in the order scheduled
    bool mQuitSent = false;
};

}  // namespace engine
