// The frame's input state from scripted and posted input: went down, held, went up, across frames; touches,
// their ids and phases; the back key; the SDL events as the manager reads them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <limits>

#include "SdlInputEvents.h"
#include "platform/core/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"

namespace engine {
namespace {

using Action = InputEvent::TouchAction;

// Runs an engine with an input manager in it. Tests script actions for a numbered frame or post
// raw events, run frames, and read the result through the static Input calls, as game code would.
class InputTest : public testing::Test {
protected:
    InputTest() {
        // The engine-wide input settings these tests start from (a game start-up earlier in the process
        // turns multi-touch off).
        Application::multiTouchEnabled = true;
        Input::simulateMouseWithTouches = true;
        // The engine takes ownership, so the plain pointer is fetched before the move.
        auto manager = std::make_unique<InputManager>();
        input = manager.get();
        engine.SetInput(std::move(manager));
    }
    // These settings are static and outlive the fixture. Resetting them here also covers a test
    // that stops early at a failed ASSERT, so the next one does not inherit a phone or a
    // switched-off option.
    ~InputTest() override {
        Device::ResetType();
        Application::multiTouchEnabled = true;
        Input::simulateMouseWithTouches = true;
    }
    void Frame() { engine.RunFrame(Engine::kDefaultFrameTime); }

    // "down held up" flags of mouse button 0 after each frame, as text: "D H ." etc.
    std::string Button0() {
        return std::string(Input::GetMouseButtonDown(0) ? "D" : ".") +
               (Input::GetMouseButton(0) ? "H" : ".") + (Input::GetMouseButtonUp(0) ? "U" : ".");
    }
    // The same three flags as Button0, in the same order: "DH." in the frame of the press, ".H."
    // while held, "..U" in the frame of the release.
    std::string KeyFlags(Key key) {
        return std::string(Input::GetKeyDown(key) ? "D" : ".") + (Input::GetKey(key) ? "H" : ".") +
               (Input::GetKeyUp(key) ? "U" : ".");
    }

    Engine engine;
    // Not owned: valid as long as the engine keeps this manager.
    InputManager* input = nullptr;
};

TEST_F(InputTest, ScriptedTapIsDownInItsFrameAndUpInTheNextOnAComputer) {
    // Frames count from 1, so a tap for frame 2 shows at index 1 of the list and its release at
    // index 2.
    input->Tap(2, Vector2(100, 200));
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        Frame();
        frames.push_back(Button0());
        EXPECT_EQ(Input::touchCount(), 0) << "a computer's pointer makes no touches";
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"...", "DH.", "..U", "..."}));
    // The pointer stays where the tap was after the button has gone up.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
}

TEST_F(InputTest, DownAndUpAsGivenWithTheUpWhereItSays) {
    input->Down(1, Vector2(10, 10));
    // The release carries its own position. Until frame 4 plays it, the pointer stays at (10, 10).
    input->Up(4, Vector2(50, 60));
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        Frame();
        frames.push_back(Button0());
        if (i == 2) {
            EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
        }
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"DH.", ".H.", ".H.", "..U", "..."}));
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
}

TEST_F(InputTest, KeysGoDownAreHeldAndGoUpAcrossFrames) {
    // A scripted key press brings its own release one frame later. The posted shift key has none,
    // so it stays held until the test posts one.
    input->PressKey(1, Key::Escape);
    input->Post(InputEvent::KeyChange(Key::LeftShift, true));
    Frame();
    EXPECT_EQ(KeyFlags(Key::Escape), "DH.");
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyDown("back"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(KeyFlags(Key::LeftShift), "DH.");
    Frame();
    EXPECT_EQ(KeyFlags(Key::Escape), "..U");
    EXPECT_EQ(KeyFlags(Key::LeftShift), ".H.");
    EXPECT_TRUE(Input::GetKey("LeftShift"));
    // Shift is still held here, but only a key that went down in this very frame counts.
    EXPECT_FALSE(Input::anyKeyDown());
    input->Post(InputEvent::KeyChange(Key::LeftShift, false));
    Frame();
    EXPECT_EQ(KeyFlags(Key::Escape), "...");
    EXPECT_EQ(KeyFlags(Key::LeftShift), "..U");
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreSpreadOverTwo) {
    Frame();
    // Events are taken in the order posted. A release that meets its own press in the same frame
    // stops the queue, and all behind it waits, so game code that polls once a frame can't miss
    // the press. Here frame 2 takes the press, frame 3 the release, the move and A down, and frame
    // 4 A up.
    input->Post(InputEvent::MouseButton(0, true, Vector2(5, 5)));
    input->Post(InputEvent::MouseButton(0, false, Vector2(7, 7)));
    input->Post(InputEvent::MouseMove(Vector2(9, 9)));  // after the release: waits with it
    input->Post(InputEvent::KeyChange(Key::A, true));
    input->Post(InputEvent::KeyChange(Key::A, false));
    Frame();
    EXPECT_EQ(Button0(), "DH.");
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 5, 0));
    EXPECT_EQ(KeyFlags(Key::A), "...");  // behind the waiting release
    Frame();
    EXPECT_EQ(Button0(), "..U");
    EXPECT_EQ(Input::mousePosition(), Vector3(9, 9, 0));
    EXPECT_EQ(KeyFlags(Key::A), "DH.");
    Frame();
    EXPECT_EQ(KeyFlags(Key::A), "..U");
}

TEST_F(InputTest, AnActionForAFrameThatHasPassedPlaysInTheNextFrame) {
    Frame();
    Frame();
    // Two frames have run, so frame 1 is past. The press moves to frame 3 and the release still
    // follows one frame later, not in the same frame.
    input->Tap(1, Vector2(3, 4));
    Frame();
    EXPECT_EQ(Button0(), "DH.");
    Frame();
    EXPECT_EQ(Button0(), "..U");
    EXPECT_EQ(input->pendingActions(), 0);
}

// Frames far beyond any run (up to the largest number a frame can be) are kept without overflowing, and
// never play.
TEST_F(InputTest, ActionsForFramesBeyondAnyRunNeverPlay) {
    // The release belongs one frame after the press, and adding 1 to this number would overflow. A
    // wrapped, negative frame would count as passed and play at once.
    input->Tap(std::numeric_limits<int64_t>::max(), Vector2(1, 1));
    input->PressKey(std::numeric_limits<int64_t>::max(), Key::Escape);
    Frame();
    EXPECT_EQ(Button0(), "...");
    // A press and a release for each of the two calls, all still waiting.
    EXPECT_EQ(input->pendingActions(), 4);
}

TEST_F(InputTest, OnAPhoneTheScriptedPointerIsATouchThatAlsoDrivesTheMouse) {
    // The device type decides what a scripted pointer becomes: on a computer mouse input alone, on
    // a phone a finger.
    Device::SetTypeForTesting(DeviceType::Phone);
    input->Tap(1, Vector2(270, 480));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(270, 480));
    EXPECT_EQ(Button0(), "DH.");
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // An ended touch stays listed for one frame so that game code can see the phase, and is gone
    // in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Button0(), "..U");
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range: a default touch";

    Input::simulateMouseWithTouches = false;
    // Three frames have run, so this is the next one. With the simulation off the touch is still
    // reported, but the mouse button no longer follows it.
    input->Tap(4, Vector2(1, 1));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Button0(), "...");
}

TEST_F(InputTest, TouchesKeepSmallIdsAndReportPhasesAndMovement) {
    // The ids from the system can be any number. The manager hands out small ones from 0 in the
    // order the fingers land, so 9001 becomes 0 and 42 becomes 1.
    input->Post(InputEvent::Finger(Action::Down, 9001, Vector2(10, 10)));
    input->Post(InputEvent::Finger(Action::Down, 42, Vector2(100, 100)));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    input->Post(InputEvent::Finger(Action::Move, 9001, Vector2(15, 30)));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the last frame: 15 - 10 = 5 and 30 - 10 = 20. The other finger sent no event
    // and is reported as Stationary with no movement.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 30, 0)) << "the first finger is the pointer";

    // The first finger lifts; a new finger takes the lowest free id once the old touch has left the list.
    input->Post(InputEvent::Finger(Action::Up, 9001, Vector2(15, 30)));
    input->Post(InputEvent::Finger(Action::Down, 7, Vector2(50, 50)));
    Frame();
    // The lifted finger in its Ended frame, the one still down, and the new one.
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2) << "id 0 is still on the list in its Ended frame";
    EXPECT_EQ(Button0(), "..U");
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index in the list and the finger id are different things: the remaining touches move up
    // one place but keep their ids. Code that follows a finger must compare fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Button0(), "...") << "a later finger does not become the pointer while another is down";
    input->Post(InputEvent::Finger(Action::Down, 8, Vector2(1, 1)));
    Frame();
    // Id 0 has been free since the old touch left the list, so the new finger gets it, though it
    // stands last in the list.
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
}

TEST_F(InputTest, AFingerDownAndUpInOneFrameEndsInTheNext) {
    input->Post(InputEvent::Finger(Action::Down, 1, Vector2(10, 10)));
    // As with the mouse button, the release waits a frame. Otherwise the touch would be over
    // before any frame had shown it as Began.
    input->Post(InputEvent::Finger(Action::Up, 1, Vector2(12, 10)));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));
}

TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    Application::multiTouchEnabled = false;
    input->Post(InputEvent::Finger(Action::Down, 1, Vector2(10, 10)));
    // Ignored when it lands, and for good: its later Move and Up must neither create a touch nor
    // disturb the first finger.
    input->Post(InputEvent::Finger(Action::Down, 2, Vector2(20, 20)));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    input->Post(InputEvent::Finger(Action::Move, 2, Vector2(25, 25)));
    input->Post(InputEvent::Finger(Action::Up, 1, Vector2(10, 10)));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "the ignored second finger does not appear later";
    input->Post(InputEvent::Finger(Action::Up, 2, Vector2(25, 25)));
    // With the first finger gone, a new one counts again, even though a finger was ignored before
    // it.
    input->Post(InputEvent::Finger(Action::Down, 3, Vector2(30, 30)));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 30));
}

TEST_F(InputTest, LosingTheFocusCancelsTouchesAndReleasesWhatIsHeld) {
    input->Post(InputEvent::Finger(Action::Down, 1, Vector2(10, 10)));
    input->Post(InputEvent::KeyChange(Key::Space, true));
    Frame();
    // The releases may never arrive once the window has lost the focus, so the manager makes them
    // up. The touch ends as Canceled rather than Ended, so game code can tell it from a finger
    // that was lifted.
    input->Post(InputEvent::LostFocus());
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(KeyFlags(Key::Space), "..U");
    EXPECT_EQ(Button0(), "..U");
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Uses no fixture, because that one installs a manager. Without one the Input calls must still
// answer, with nothing pressed.
TEST(InputWithoutManager, NothingIsEverPressed) {
    Engine engine;
    engine.RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(InputManager::Current(), nullptr);
}

TEST(KeyNames, RoundTripAndAliases) {
    // Each name must lead back to its own key, so two keys that shared a name would fail here.
    // Value 0 is left out.
    for (int k = 1; k < kKeyCount; ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
    EXPECT_EQ(KeyFromName("ESCAPE"), Key::Escape);
    EXPECT_EQ(KeyFromName("Enter"), Key::Return);
    EXPECT_EQ(KeyFromName("7"), Key::Alpha7);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
    EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
}

// SDL's events in window coordinates (points, from the top-left) become pixels from the bottom-left.
TEST(SdlInputEvents, CoordinatesKeysAndFingers) {
    SdlCoordinates where{270, 480, 540, 960};  // a high-DPI window: two pixels per point
    // Results are appended and never cleared here, so the checks below look at the new size or the
    // last entry.
    std::vector<InputEvent> out;

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 0;
    TranslateSdlEvent(e, where, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::MouseButton);
    EXPECT_TRUE(out[0].down);
    // Two pixels per point: x is 10 * 2 = 20. y is flipped, so the top edge, 0, becomes the full
    // height, 960.
    EXPECT_EQ(out[0].position, Vector2(20, 960));

    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;  // a touch's echo: never the mouse
    TranslateSdlEvent(e, where, out);
    EXPECT_EQ(out.size(), 1u);

    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    TranslateSdlEvent(e, where, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].touch, Action::Down);
    // Finger positions come as fractions of the window, not points: 0.25 * 540 = 135 and (1 -
    // 0.75) * 960 = 240.
    EXPECT_EQ(out[1].position, Vector2(135, 240));

    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        TranslateSdlEvent(e, where, out);
        EXPECT_EQ(out.back().key, Key::Escape) << "the back key";
    }
    const size_t before = out.size();
    // e still holds the key press from the last round of the loop, so the repeat flag is the only
    // difference.
    e.key.repeat = 1;
    TranslateSdlEvent(e, where, out);
    EXPECT_EQ(out.size(), before) << "key repeats are not presses";

    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    TranslateSdlEvent(e, where, out);
    EXPECT_EQ(out.back().type, InputEvent::Type::FocusLost);
}

}  // namespace
}  // namespace engine
