/*
 * Gathers events from the window, from Post and from the schedule, and applies them to the state
 * that queries read. BeginFrame drives it: it clears last frame's changes, collects the events in
 * a fixed order, applies them until one is refused, keeps the rest for the next frame and
 * publishes the touches. A button or key changes at most once per frame, and a touch never begins
 * and ends in the same one. A press and release that arrive together are therefore seen in two
 * successive frames instead of cancelling out.
 */
#include "platform/input/InputManager.h"

#include <algorithm>

#include "SdlInputEvents.h"
#include "platform/core/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"

namespace engine {
namespace {

// The platform number of the scripted pointer's finger on a phone; real fingers never reach it.
constexpr int64_t kScriptFinger = INT64_MIN + 1;

// A touch that has ended stays in mTouches until the next frame so that it can be seen once; this
// test keeps it from being taken for a finger still down.
bool Live(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

}  // namespace

// Without a window the manager still runs on posted and scheduled events. With one, Screen gets
// its values here, before the first frame polls anything.
InputManager::InputManager(Window* window) : mWindow(window) {
    if (!mWindow) return;
    Screen::SetWindowSize(mWindow->DrawableWidth(), mWindow->DrawableHeight());
    Screen::SetWindowSafeArea(mWindow->SafeArea());
    Screen::SetWindowPixelsPerInch(mWindow->PixelsPerInch());
}

InputManager::~InputManager() = default;

// The cast gives null when the engine's input is some other class, which callers treat like having
// no engine.
InputManager* InputManager::Current() {
    if (!Engine::Exists()) return nullptr;
    return dynamic_cast<InputManager*>(&Engine::Current().input());
}

// Carried events go first because they are the oldest, then due steps, posted events and the
// window's. If a press and release of one key are both posted, the press applies, the release is
// refused, and next frame the release is the first event tried.
void InputManager::BeginFrame() {
    EndLastFrame();
    std::vector<InputEvent> events = std::move(mCarried);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    mCarried.clear();
    TakeDueSteps(events);
    events.insert(events.end(), mPosted.begin(), mPosted.end());
    mPosted.clear();
    PollWindow(events);
    // The first event of a frame always applies (nothing has changed yet), so carrying never stalls.
    size_t applied = 0;
    while (applied < events.size() && Apply(events[applied])) ++applied;
    // Everything from the refused event on is kept, not just that event, or later events would
    // overtake it.
    mCarried.assign(events.begin() + std::ptrdiff_t(applied), events.end());
    Publish();
    // The request is sent once. While no engine exists the flag stays unset, so a later frame
    // tries again.
    if (quitRequested() && !mQuitSent && Engine::Exists()) {
        mQuitSent = true;
        Engine::Current().RequestQuit();
    }
}

// Nothing changes until the next BeginFrame, so the state stays constant within a frame.
void InputManager::Post(const InputEvent& event) {
    mPosted.push_back(event);
}

// Splits an action into single steps and files them by frame; a tap or key press becomes two
// steps, one frame apart.
void InputManager::Schedule(const InputAction& action) {
    auto add = [this](Step step) {
        // upper_bound puts a step behind those already there for its frame, so equal frames keep
        // the order of scheduling. After a tap at 5, whose release is at 6, a Down scheduled for 6
        // lands behind that release.
        auto at = std::upper_bound(mScheduled.begin(), mScheduled.end(), step.frame,
                                   [](int64_t frame, const Step& s) { return frame < s.frame; });
        mScheduled.insert(at, step);
    };
    const Vector2 p = action.position;
    // Frames beyond kMaxFrame never come; kept there, the release one frame later cannot overflow.
    InputAction a = action;
    // Frame 0 or a negative one becomes 1.
    a.frame = std::clamp<int64_t>(action.frame, 1, kMaxFrame);
    switch (a.kind) {
        case InputAction::Kind::Tap:
            add({a.frame, Step::What::PointerDown, p, Key::None});
            add({a.frame + 1, Step::What::PointerUp, p, Key::None});
            break;
        case InputAction::Kind::Down:
            add({a.frame, Step::What::PointerDown, p, Key::None});
            break;
        case InputAction::Kind::Up:
            add({a.frame, Step::What::PointerUp, p, Key::None});
            break;
        case InputAction::Kind::Key:
            add({a.frame, Step::What::KeyDown, p, a.key});
            add({a.frame + 1, Step::What::KeyUp, p, a.key});
            break;
    }
}

void InputManager::Schedule(const std::vector<InputAction>& actions) {
    for (const InputAction& a : actions) Schedule(a);
}

void InputManager::Tap(int64_t frame, Vector2 position) {
    Schedule(InputAction{frame, InputAction::Kind::Tap, position, Key::None, 0});
}
void InputManager::Down(int64_t frame, Vector2 position) {
    Schedule(InputAction{frame, InputAction::Kind::Down, position, Key::None, 0});
}
void InputManager::Up(int64_t frame, Vector2 position) {
    Schedule(InputAction{frame, InputAction::Kind::Up, position, Key::None, 0});
}
void InputManager::PressKey(int64_t frame, Key key) {
    Schedule(InputAction{frame, InputAction::Kind::Key, Vector2(0.0f), key, 0});
}

bool InputManager::quitRequested() const {
    return mWindow && mWindow->QuitRequested();
}

// Only what describes a change is reset. Held buttons, held keys and the mouse position carry over
// until an event alters them.
void InputManager::EndLastFrame() {
    mState.buttonDown.fill(false);
    mState.buttonUp.fill(false);
    mState.keyDown.fill(false);
    mState.keyUp.fill(false);
    mButtonChanged.fill(false);
    mKeyChanged.fill(false);
    mState.scroll = Vector2(0.0f);
    // Touches that ended last frame have been published once and go now, which also frees their
    // fingerId.
    std::erase_if(mTouches, [](const TrackedTouch& t) { return !Live(t.touch); });
    for (TrackedTouch& t : mTouches) {
        t.touch.phase = TouchPhase::Stationary;
        // Publish measures this frame's movement from here.
        t.frameStart = t.touch.position;
        t.changed = false;
    }
}

// Relies on mScheduled being sorted: it takes steps from the front up to the current frame. Steps
// for frames already past are included, so one scheduled late still runs.
void InputManager::TakeDueSteps(std::vector<InputEvent>& out) {
    const int64_t frame = Time::frameCount();
    const bool phone = Device::IsPhone();
    size_t due = 0;
    for (; due < mScheduled.size() && mScheduled[due].frame <= frame; ++due) {
        const Step& s = mScheduled[due];
        switch (s.what) {
            case Step::What::PointerDown:
                if (phone) {
                    out.push_back(
                        InputEvent::Finger(InputEvent::TouchAction::Down, kScriptFinger, s.position));
                } else {
                    // The move is accepted even if button 0 has already changed this frame, so the
                    // position may arrive one frame before the press does.
                    out.push_back(InputEvent::MouseMove(s.position));
                    out.push_back(InputEvent::MouseButton(0, true, s.position));
                }
                break;
            case Step::What::PointerUp:
                if (phone) {
                    // The move comes first because the lift may have to wait. With a down at (10,
                    // 10) and an up at (50, 10) in one frame, the touch is published as Began at
                    // (50, 10), and Ended follows in the next frame.
                    out.push_back(
                        InputEvent::Finger(InputEvent::TouchAction::Move, kScriptFinger, s.position));
                    out.push_back(InputEvent::Finger(InputEvent::TouchAction::Up, kScriptFinger, s.position));
                } else {
                    out.push_back(InputEvent::MouseMove(s.position));
                    out.push_back(InputEvent::MouseButton(0, false, s.position));
                }
                break;
            case Step::What::KeyDown:
                out.push_back(InputEvent::KeyChange(s.key, true));
                break;
            case Step::What::KeyUp:
                out.push_back(InputEvent::KeyChange(s.key, false));
                break;
        }
    }
    mScheduled.erase(mScheduled.begin(), mScheduled.begin() + std::ptrdiff_t(due));
}

void InputManager::PollWindow(std::vector<InputEvent>& out) {
    if (!mWindow) return;
    mWindow->PollEvents([&](const SDL_Event& event) {
        // Read again for each event, because a resize in the same batch changes the scale for the
        // events after it.
        Screen::SetWindowSize(mWindow->DrawableWidth(), mWindow->DrawableHeight());
        SdlCoordinates where{mWindow->Width(), mWindow->Height(), Screen::width(), Screen::height()};
        TranslateSdlEvent(event, where, out);
    });
    // Repeated after polling, since a frame without events never enters the callback.
    Screen::SetWindowSize(mWindow->DrawableWidth(), mWindow->DrawableHeight());
    Screen::SetWindowSafeArea(mWindow->SafeArea());
    Screen::SetWindowPixelsPerInch(mWindow->PixelsPerInch());
}

// False means "not in this frame": BeginFrame then carries the event over. A handler must decide
// that before it changes anything, because the same event is applied again later.
bool InputManager::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseMove:
            mState.mousePosition = e.position;
            return true;
        case InputEvent::Type::MouseButton:
            return ApplyButton(e.button, e.down, e.position);
        case InputEvent::Type::MouseWheel:
            mState.scroll += e.scroll;
            return true;
        case InputEvent::Type::Key:
            return ApplyKey(e.key, e.down);
        case InputEvent::Type::Touch:
            return ApplyTouch(e);
        case InputEvent::Type::FocusLost:
            return ApplyFocusLost();
    }
    return true;
}

bool InputManager::ApplyButton(int button, bool down, Vector2 position) {
    // An unknown button is accepted and dropped; refusing it would block the queue for good.
    if (button < 0 || button >= kMouseButtonCount) return true;
    if (mButtonChanged[size_t(button)]) return false;
    mState.mousePosition = position;
    // A second press of a held button still moves the pointer but sets no buttonDown.
    if (mState.buttonHeld[size_t(button)] == down) return true;
    mState.buttonHeld[size_t(button)] = down;
    (down ? mState.buttonDown : mState.buttonUp)[size_t(button)] = true;
    mButtonChanged[size_t(button)] = true;
    return true;
}

// Same rules as ApplyButton: one change per frame, and a repeated state is accepted without
// effect.
bool InputManager::ApplyKey(Key key, bool down) {
    const int k = int(key);
    if (key == Key::None || k >= kKeyCount) return true;
    if (mKeyChanged[size_t(k)]) return false;
    if (mState.keyHeld[size_t(k)] == down) return true;
    mState.keyHeld[size_t(k)] = down;
    (down ? mState.keyDown : mState.keyUp)[size_t(k)] = true;
    mKeyChanged[size_t(k)] = true;
    return true;
}

// Touches that have ended are skipped, so a platform number reused within the same frame starts a
// new touch.
InputManager::TrackedTouch* InputManager::FindLive(int64_t finger) {
    for (TrackedTouch& t : mTouches)
        if (t.finger == finger && Live(t.touch)) return &t;
    return nullptr;
}

// Gives the lowest id not in the list, so ids stay small: with 0 and 2 taken it returns 1. A touch
// that ended this frame still holds its id.
int InputManager::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(mTouches.begin(), mTouches.end(),
                                [id](const TrackedTouch& t) { return t.touch.fingerId == id; });
        if (!used) return id;
    }
}

bool InputManager::ApplyTouch(const InputEvent& e) {
    switch (e.touch) {
        case InputEvent::TouchAction::Down: {
            // A second Down for a finger that is already down is dropped.
            if (FindLive(e.finger)) return true;
            const bool anyLive = std::any_of(mTouches.begin(), mTouches.end(),
                                             [](const TrackedTouch& t) { return Live(t.touch); });
            if (!Application::multiTouchEnabled && anyLive) {
                mIgnoredFingers.push_back(e.finger);
                return true;
            }
            // The first finger down also acts as mouse button 0, and stays the primary one until
            // it lifts.
            const bool primary = Input::simulateMouseWithTouches && !anyLive;
            // Refused before the touch is added, so that touch and button begin in the same frame.
            // This happens when the previous primary finger lifted earlier in this frame.
            if (primary && mButtonChanged[0]) return false;
            TrackedTouch t;
            t.touch.fingerId = FreeFingerId();
            t.touch.position = e.position;
            t.touch.phase = TouchPhase::Began;
            t.finger = e.finger;
            t.frameStart = e.position;
            t.changed = true;
            t.primary = primary;
            mTouches.push_back(t);
            if (primary) ApplyButton(0, true, e.position);
            return true;
        }
        case InputEvent::TouchAction::Move: {
            TrackedTouch* t = FindLive(e.finger);
            if (!t) return true;
            if (t->touch.position != e.position) {
                t->touch.position = e.position;
                // A touch that began this frame stays Began even if it moves; its movement still
                // shows in deltaPosition.
                if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
            }
            if (t->primary) mState.mousePosition = e.position;
            return true;
        }
        case InputEvent::TouchAction::Up:
        case InputEvent::TouchAction::Cancel: {
            TrackedTouch* t = FindLive(e.finger);
            if (!t) {
                std::erase(mIgnoredFingers, e.finger);
                return true;
            }
            // A touch that began this frame has to be published as Began first. The button is
            // checked as well, because the ApplyButton call below ignores a refusal.
            if (t->changed || (t->primary && mButtonChanged[0])) return false;
            const bool up = e.touch == InputEvent::TouchAction::Up;
            // A cancel keeps the last known position.
            if (up) t->touch.position = e.position;
            t->touch.phase = up ? TouchPhase::Ended : TouchPhase::Canceled;
            t->changed = true;
            if (t->primary) ApplyButton(0, false, t->touch.position);
            return true;
        }
    }
    return true;
}

// Lets go of everything held, all in one frame. The three checks come before any change, so a
// refusal leaves the state whole for the retry: a key pressed in this frame is seen as down now
// and released in the next.
bool InputManager::ApplyFocusLost() {
    for (const TrackedTouch& t : mTouches)
        if (Live(t.touch) && t.changed) return false;
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mState.buttonHeld[size_t(b)] && mButtonChanged[size_t(b)]) return false;
    for (int k = 0; k < kKeyCount; ++k)
        if (mState.keyHeld[size_t(k)] && mKeyChanged[size_t(k)]) return false;
    for (TrackedTouch& t : mTouches) {
        if (!Live(t.touch)) continue;
        t.touch.phase = TouchPhase::Canceled;
        t.changed = true;
    }
    mIgnoredFingers.clear();
    // This also releases the button 0 that a primary touch holds, which the touch loop above
    // leaves alone. After the checks, none of these calls can be refused.
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mState.buttonHeld[size_t(b)]) ApplyButton(b, false, mState.mousePosition);
    for (int k = 0; k < kKeyCount; ++k)
        if (mState.keyHeld[size_t(k)]) ApplyKey(Key(k), false);
    return true;
}

// Rebuilds the public list from the tracked touches. A touch that started the frame at (100, 200)
// and is now at (110, 195) gets the delta (10, -5).
void InputManager::Publish() {
    mState.touches.clear();
    for (const TrackedTouch& t : mTouches) {
        Touch touch = t.touch;
        touch.deltaPosition = touch.position - t.frameStart;
        mState.touches.push_back(touch);
    }
}

}  // namespace engine
