// The touch manager on the headless engine: touches posted to the engine's input (a phone's fingers, a
// computer's mouse and keys), a pretended 1080 x 1920 screen, and an interface event system faked by a
// link whose elements are rectangles.

#include <gtest/gtest.h>

#include "game/input/TouchManager.h"
#include "platform/core/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/screen/Screen.h"

namespace brittle {
namespace {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Listens to the three static gesture events and keeps what they report. A test calls Start for
// the device it pretends to be, posts input, and calls Frame to let the manager see it. Much of
// what is set here is static and outlives the test, so TearDown has to undo it.
class TouchManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::PretendSize(1080, 1920);
        mMultiTouch = engine::Application::multiTouchEnabled;
        engine::Application::multiTouchEnabled =
            true;  // the bootstrap of another test may have turned it off
        // The engine takes ownership of the input manager, so the plain pointer is taken before
        // the move. It is valid only while the engine keeps this manager.
        auto input = std::make_unique<engine::InputManager>();
        mInput = input.get();
        engine.SetInput(std::move(input));
        TouchManager::OnTap.Add([this](const TapGesture& g) { taps.push_back(g); });
        TouchManager::OnDrag.Add([this](const DragGesture& g) { drags.push_back(g); });
        TouchManager::OnZoom.Add([this](const ZoomGesture& g) { zooms.push_back(g); });
    }
    // The handlers capture this fixture. Left in the static events, they would be called by a
    // later test after the fixture is gone.
    void TearDown() override {
        TouchManager::OnTap.Clear();
        TouchManager::OnDrag.Clear();
        TouchManager::OnZoom.Clear();
        TouchManager::SetUIEventSystem({});
        engine::Device::ResetType();
        engine::Screen::Reset();
        engine::Application::multiTouchEnabled = mMultiTouch;
    }

    // The device type is set before the manager is asked for, so a manager created by this call
    // already finds the pretended device. The one frame lets it run before any input is posted.
    void Start(engine::DeviceType device) {
        engine::Device::SetTypeForTesting(device);
        ASSERT_TRUE(TouchManager::instance());
        engine.RunFrames(1);
    }
    // A panel over the left 200 pixels of the screen, and a button on it below y = 100.
    void InstallInterface() {
        // The link gives one hit per rectangle under the point: (100, 50) meets the button and the
        // panel, (100, 500) the panel alone, and (300, 50) nothing.
        TouchManager::SetUIEventSystem({[] { return true; },
                                        [](Vector2 p, std::vector<UIRaycastHit>& hits) {
                                            if (p.x < 200 && p.y < 100) hits.push_back({});
                                            if (p.x < 200) hits.push_back({});
                                        }});
    }
    // Only queues the event; the manager's state changes in the next Frame. Several events posted
    // before one Frame belong to the same frame.
    void Finger(InputEvent::TouchAction action, int finger, Vector2 at) {
        mInput->Post(InputEvent::Finger(action, finger, at));
    }
    // Drags and zooms are emptied first, so afterwards they hold this frame's reports only. Taps
    // are left to pile up, which lets a test count them over many frames.
    void Frame() {
        drags.clear();
        zooms.clear();
        engine.RunFrames(1);
    }

    engine::Engine engine;
    engine::InputManager* mInput = nullptr;
    bool mMultiTouch = true;
    std::vector<TapGesture> taps;
    std::vector<DragGesture> drags;
    std::vector<ZoomGesture> zooms;
};

using Action = InputEvent::TouchAction;

// The tolerance is 0.02 * 1920 = 38.4 pixels. A finger 38 away still taps and one 40 away does
// not. Once the limit is reached the tap is lost, even if the finger lifts exactly where it went
// down.
TEST_F(TouchManagerTest, AFingerTapsOnlyWhileItStaysWithinTwoPercentOfTheScreenHeight) {
    Start(engine::DeviceType::Phone);
    EXPECT_FLOAT_EQ(TouchManager::TapTolerance(), 38.4f);
    struct Case {
        std::vector<float> path;  // x positions frame by frame, from down to up (y stays 500)
        bool taps;
    };
    const std::vector<Case> cases = {
        {{500, 500}, true},      {{500, 538}, true},
        {{500, 520, 538}, true}, {{500, 538.4f, 500}, false},  // out of tolerance once, back again
        {{500, 540}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        taps.clear();
        const auto& path = cases[i].path;
        Finger(Action::Down, 7, {path[0], 500});
        Frame();
        // Sends only the points between the first and the last, which travel with Down and Up. A
        // path of two points has no Move at all, so in {500, 540} the finger first leaves the
        // tolerance in the lifting event itself.
        for (size_t k = 1; k + 1 < path.size(); ++k) {
            Finger(Action::Move, 7, {path[k], 500});
            Frame();
        }
        Finger(Action::Up, 7, {path.back(), 500});
        Frame();
        // The second frame clears away the ended touch, so that the next case can use finger 7
        // again as a new touch.
        Frame();
        ASSERT_EQ(taps.size(), cases[i].taps ? 1u : 0u) << "case " << i;
        if (cases[i].taps) {
            EXPECT_EQ(taps[0].downPos, Vector3(path[0], 500, 0));
            EXPECT_EQ(taps[0].touch.phase, TouchPhase::Began) << "the touch as it went down";
        }
    }
}

TEST_F(TouchManagerTest, AFingerThatGoesDownOnTheInterfaceNeverGesturesOneFromTheFieldStaysOnTheField) {
    InstallInterface();
    Start(engine::DeviceType::Phone);
    // Down on the panel, then onto the field.
    Finger(Action::Down, 1, {100, 500});
    Frame();
    // The touch is still listed among all touches; only the scene's list leaves it out. Where the
    // finger went down decides this, so the move onto the field below changes nothing.
    EXPECT_EQ(TouchManager::touches().size(), 1u);
    EXPECT_TRUE(TouchManager::sceneTouches().empty());
    Finger(Action::Move, 1, {600, 500});
    Frame();
    EXPECT_TRUE(drags.empty());
    Finger(Action::Up, 1, {600, 500});
    Frame();
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(drags.empty());

    // Down on the field, then over the panel: a field touch until it lifts, dragged all the way.
    Finger(Action::Down, 1, {600, 500});
    Frame();
    // A drag is reported from the first frame on, with a delta of zero because there is no earlier
    // position to measure from.
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].dragDelta, Vector3(0));
    Finger(Action::Move, 1, {100, 450});
    Frame();
    ASSERT_EQ(drags.size(), 1u);
    // The delta is this frame's position less the last one's: 100 - 600 = -500 and 450 - 500 =
    // -50. Being over the panel now does not stop it.
    EXPECT_EQ(drags[0].dragDelta, Vector3(-500, -50, 0));
    Finger(Action::Up, 1, {100, 450});
    Frame();
    ASSERT_EQ(drags.size(), 1u) << "its Ended frame still counts";
    EXPECT_EQ(drags[0].touch.phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(drags.empty());
    EXPECT_TRUE(TouchManager::sceneTouches().empty());
}

TEST_F(TouchManagerTest, TwoFingersZoomWithoutDraggingAndOneLeftDragsAfterTheOtherLifts) {
    Start(engine::DeviceType::Phone);
    // Both fingers go down before the same Frame, so no frame has a single finger on the field
    // that could report a drag.
    Finger(Action::Down, 1, {400, 800});
    Finger(Action::Down, 2, {600, 800});
    Frame();
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(zooms[0].zoomDelta, 0.f);
    Finger(Action::Move, 1, {350, 810});
    Finger(Action::Move, 2, {670, 810});
    Frame();
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_TRUE(drags.empty());
    const ZoomGesture& z = zooms[0];
    // The fingers were 200 apart and are now 670 - 350 = 320 apart. The centre moves from (500,
    // 800) to (510, 810), which gives the pan of (10, 10), while each finger's own delta is
    // reported separately.
    EXPECT_FLOAT_EQ(z.zoomDelta, 320.f - 200.f) << "spreading";
    EXPECT_EQ(z.center, Vector3(510, 810, 0));
    EXPECT_EQ(z.panDelta, Vector3(10, 10, 0));
    EXPECT_EQ(z.dragDeltas[0], Vector3(-50, 10, 0));
    EXPECT_EQ(z.dragDeltas[1], Vector3(70, 10, 0));
    Frame();
    EXPECT_EQ(zooms.size(), 1u) << "every frame, also without movement";
    // The touch remains for one frame with the phase Ended, so there are still two fingers then.
    // The drag of the remaining finger starts only in the frame after.
    Finger(Action::Up, 2, {670, 810});
    Frame();
    EXPECT_EQ(zooms.size(), 1u) << "the lifting finger's last frame";
    EXPECT_TRUE(drags.empty());
    Frame();
    EXPECT_TRUE(zooms.empty());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].touch.fingerId, TouchManager::sceneTouches()[0].fingerId);
}

TEST_F(TouchManagerTest, OnAComputerTheMouseIsAFingerAndLeftAltAddsItsMirrorImage) {
    Start(engine::DeviceType::Computer);
    EXPECT_FALSE(TouchManager::touchDevice);
    // The order matters: the mouse must be at (500, 1000) before Alt goes down, since that
    // position becomes the centre of the mirror.
    mInput->Post(InputEvent::MouseMove({500, 1000}));
    mInput->Post(InputEvent::KeyChange(engine::Key::LeftAlt, true));
    Frame();
    mInput->Post(InputEvent::MouseButton(0, true, {600, 1000}));
    Frame();
    ASSERT_EQ(TouchManager::touches().size(), 2u);
    EXPECT_EQ(TouchManager::touches()[0].position, Vector2(600, 1000));
    // Mirrored in x: 2 * 500 - 600 = 400. The y is on the centre's own height and stays at 1000.
    EXPECT_EQ(TouchManager::touches()[1].position, Vector2(400, 1000))
        << "mirrored about where Alt went down";
    EXPECT_EQ(TouchManager::touches()[1].fingerId, 1);
    EXPECT_EQ(TouchManager::touches()[1].phase, TouchPhase::Began);

    mInput->Post(InputEvent::KeyChange(engine::Key::LeftAlt, false));  // ignored while the finger is down
    mInput->Post(InputEvent::MouseMove({650, 1000}));
    Frame();
    // The centre still holds although Alt was released: 2 * 500 - 650 = 350. The fingers go from
    // 200 to 300 apart, hence the zoom of 100 below.
    EXPECT_EQ(TouchManager::touches()[1].position, Vector2(350, 1000));
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0].zoomDelta, 100.f);

    // Shift held: the pair moves with the mouse.
    mInput->Post(InputEvent::KeyChange(engine::Key::LeftShift, true));
    // Shift gets a frame with the mouse at rest, so the pair is held at its present spacing of
    // 300. The next move carries both along: 700 and 400, with no zoom and a pan of (50, 100).
    Frame();
    mInput->Post(InputEvent::MouseMove({700, 1100}));
    Frame();
    EXPECT_EQ(TouchManager::touches()[0].position, Vector2(700, 1100));
    EXPECT_EQ(TouchManager::touches()[1].position, Vector2(400, 1100));
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0].zoomDelta, 0.f);
    EXPECT_EQ(zooms[0].panDelta, Vector3(50, 100, 0));

    mInput->Post(InputEvent::MouseButton(0, false, {700, 1100}));
    Frame();
    ASSERT_EQ(TouchManager::touches().size(), 1u) << "the release frame reports finger 0 alone";
    EXPECT_EQ(TouchManager::touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(TouchManager::touches().empty());

    // Without Alt, a click is one finger that taps.
    mInput->Post(InputEvent::MouseButton(0, true, {300, 300}));
    Frame();
    mInput->Post(InputEvent::MouseButton(0, false, {300, 300}));
    Frame();
    // Taps were not emptied since the start of the test, so this single one also shows that the
    // earlier press with two fingers did not count as a tap.
    EXPECT_EQ(taps.size(), 1u);
}

// Start is not called here: both pointer questions are static and answer from the link alone,
// without a frame being run.
TEST_F(TouchManagerTest, ThePointerTestAsksTheEventSystemAndAnswersNoWithoutOne) {
    EXPECT_FALSE(TouchManager::IsPointerOverUIObject(Vector3(100, 50, 0)));
    EXPECT_TRUE(TouchManager::GetUIObjectUnderPointer(Vector3(100, 50, 0)).empty());
    InstallInterface();
    // The z of 7 plays no part, since the link is asked with a Vector2.
    EXPECT_TRUE(TouchManager::IsPointerOverUIObject(Vector3(100, 500, 7)));
    EXPECT_FALSE(TouchManager::IsPointerOverUIObject(Vector3(300, 50, 0)));
    EXPECT_EQ(TouchManager::GetUIObjectUnderPointer(Vector3(100, 50, 0)).size(), 2u) << "one hit per element";
    bool active = false;
    // This link reports a hit at every point, so a negative answer can come only from the event
    // system being inactive. It refers to a local variable, so it must not be asked after the test
    // body ends; TearDown replaces it.
    TouchManager::SetUIEventSystem(
        {[&active] { return active; }, [](Vector2, std::vector<UIRaycastHit>& hits) { hits.push_back({}); }});
    EXPECT_FALSE(TouchManager::IsPointerOverUIObject(Vector3(0, 0, 0))) << "an inactive event system";
    active = true;
    EXPECT_TRUE(TouchManager::IsPointerOverUIObject(Vector3(0, 0, 0)));
}

// No Start here either: the first read of the touches has to bring the manager into being by
// itself, and later reads must find that one instead of adding a second.
TEST_F(TouchManagerTest, ReadingTheTouchesCreatesOneManagerThatSurvivesSceneChanges) {
    EXPECT_TRUE(TouchManager::touches().empty());
    auto manager = TouchManager::instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->gameObject().name, "TouchManager");
    EXPECT_EQ(manager->gameObject().sceneName(), "DontDestroyOnLoad");
    TouchManager::sceneTouches();
    EXPECT_EQ(engine::FindObjectsOfType<TouchManager>().size(), 1u);
}

}  // namespace
}  // namespace brittle
