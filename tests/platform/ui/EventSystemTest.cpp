// The event system: which elements a point hits and in what order, canvas groups that block or not,
// elements that receive no hits, the pointer-over-interface test, the button press table, and a drag that
// a scroll view takes from a button.

#include "UiTestScene.h"
#include "platform/input/InputManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerHits.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine::ui::test {
namespace {

// Keeps the order RaycastAll returns, so one comparison checks both which elements are hit and
// which lies on top.
std::vector<std::string> HitNames(Vector2 point) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : RaycastAll(point)) names.push_back(hit.gameObject->name);
    return names;
}

// Each test starts with a live event system and one root canvas. The system is not optional:
// without an active one RaycastAll returns nothing, and every list of hits would be empty. Tests
// hang their elements under root.
class EventSystemTest : public UiTest {
protected:
    EventSystemTest() {
        system = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        root = Ref<Transform>(canvas->transform());
    }
    Ref<EventSystem> system;
    Ref<Canvas> canvas;
    Ref<Transform> root;
};

TEST_F(EventSystemTest, HitsListEveryElementUnderThePointTopmostFirst) {
    // Back (big) under Front (small), both children of Panel; a second canvas above with Popup.
    Ref<Image> panel = MakeImage("Panel", root, {0.5f, 0.5f}, {0, 0}, {800, 800});
    Ref<Image> back = MakeImage("Back", Ref<Transform>(panel->transform()), {0.5f, 0.5f}, {0, 0}, {600, 600});
    Ref<Image> front =
        MakeImage("Front", Ref<Transform>(panel->transform()), {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Sorting order decides before age does: Under is made last of the three canvases, yet its
    // Backdrop ends the list because -5 sorts lowest.
    Ref<Canvas> over = MakeCanvas("Over", 5);
    MakeImage("Popup", Ref<Transform>(over->transform()), {0.5f, 0.5f}, {0, 0}, {100, 100});
    Ref<Canvas> under = MakeCanvas("Under", -5);
    MakeImage("Backdrop", Ref<Transform>(under->transform()), {0.5f, 0.5f}, {0, 0}, {2000, 3000});

    const Vector2 centre{540, 960};
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Popup", "Front", "Back", "Panel", "Backdrop"}));
    // x = 690 is past Popup (490 to 590) and Front (440 to 640) but still inside Back (240 to 840)
    // and Panel (140 to 940).
    EXPECT_EQ(HitNames({540 + 150, 960}), (std::vector<std::string>{"Back", "Panel", "Backdrop"}));
    // Sibling order is draw order: Back moved last now covers Front.
    back->transform().SetAsLastSibling();
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Popup", "Back", "Front", "Panel", "Backdrop"}));
    // Each hit tells where it is drawn.
    const auto hits = RaycastAll(centre);
    EXPECT_EQ(hits[0].sortingOrder, 5);
    // After the reordering hits[1] is Back and hits[2] is Front, both on the same canvas, so depth
    // is what tells them apart: the one drawn later has the greater depth.
    EXPECT_EQ(hits[1].canvas, canvas);
    EXPECT_GT(hits[1].depth, hits[2].depth);
    (void)front;
}

TEST_F(EventSystemTest, OnlyEnabledActiveRaycastTargetsInsideTheirRectangleAreHit) {
    // Everything below shares this one rectangle, 100 to 200 both ways, so a name absent from the
    // hits is absent because of its own flag and not because of its place.
    Ref<Image> target = MakeImage("Target", root, {0, 0}, {100, 100}, {100, 100});
    Ref<Image> decoration = MakeImage("Decoration", root, {0, 0}, {100, 100}, {100, 100});
    decoration->raycastTarget = false;
    Ref<Image> hidden = MakeImage("Hidden", root, {0, 0}, {100, 100}, {100, 100});
    hidden->gameObject().SetActive(false);
    Ref<Image> off = MakeImage("Off", root, {0, 0}, {100, 100}, {100, 100});
    off->SetEnabled(false);
    Ref<Image> clear = MakeImage("Clear", root, {0, 0}, {100, 100}, {100, 100});
    clear->color = Color(1, 1, 1, 0);  // invisible but still a target: catches taps
    // A label is not a target unless asked.
    auto labelRect = MakeRect("Label", root, {0, 0}, {100, 100}, {100, 100});
    labelRect->gameObject().AddComponent<Text>()->SetText("Hello");

    // Clear comes before Target because it was added later and is drawn over it.
    EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"Clear", "Target"}));
    // Edges: the lower-left edge is inside, the upper-right edge is not.
    EXPECT_EQ(HitNames({100, 100}).size(), 2u);
    // The rectangle is half open: x = 100 is in, x = 200 is out. Two elements that share an edge
    // therefore don't both claim a point on it.
    EXPECT_TRUE(HitNames({200, 150}).empty());
    EXPECT_TRUE(HitNames({99.5f, 150}).empty());
}

TEST_F(EventSystemTest, CanvasGroupsThatStopBlockingLetThePointerThroughToWhatIsBehind) {
    Ref<Image> field = MakeImage("Behind", root, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    Ref<RectTransform> window = MakeStretched("Window", root);
    auto group = window->gameObject().AddComponent<CanvasGroup>();
    MakeImage("Dim", Ref<Transform>(*window), {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    // Dim and Box are siblings under the group's window, and Ok sits one level deeper. This lets
    // the steps below tell the window's own group from one placed on Box.
    Ref<RectTransform> box = MakeStretched("Box", Ref<Transform>(*window));
    MakeImage("Ok", Ref<Transform>(*box), {0.5f, 0.5f}, {0, 0}, {200, 100});

    const Vector2 centre{540, 960};
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Ok", "Dim", "Behind"}));
    group->alpha = 0;  // a faded-out window still blocks while it blocks raycasts
    // The same three hits as before the fade: alpha plays no part in what blocks the pointer.
    EXPECT_EQ(HitNames(centre).size(), 3u);
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Behind"}));
    // A group lower down cannot turn blocking back on under one that stopped it...
    auto inner = box->gameObject().AddComponent<CanvasGroup>();
    // The new group blocks by its own setting, but the effect is combined down the chain, so the
    // window's refusal still wins.
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Behind"}));
    // ...unless it ignores its parents.
    inner->ignoreParentGroups = true;
    // Only Ok comes back. Dim is outside Box, so it is still ruled by the window's group.
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Ok", "Behind"}));
    (void)field;
}

TEST_F(EventSystemTest, ARectMaskKeepsThePointerFromWhatItClips) {
    Ref<RectTransform> view = MakeRect("View", root, {0, 0}, {0, 0}, {300, 300});
    view->gameObject().AddComponent<RectMask>();
    // Wide reaches from 0 to 600 while the mask ends at 300, so x = 400 below is inside the image
    // and is refused by the mask alone.
    MakeImage("Wide", Ref<Transform>(*view), {0, 0}, {0, 0}, {600, 300});
    EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Wide"}));
    EXPECT_TRUE(HitNames({400, 100}).empty());
}

TEST_F(EventSystemTest, WithoutAnActiveEventSystemNothingIsOverTheInterface) {
    MakeImage("Panel", root, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    EXPECT_TRUE(IsPointerOverUI({540, 960}));
    // The panel covers 40 to 1040 by 460 to 1460, so this point is on the canvas but on no
    // element. A bare canvas does not count as interface.
    EXPECT_FALSE(IsPointerOverUI({5, 5}));
    system->gameObject().SetActive(false);
    EXPECT_FALSE(IsPointerOverUI({540, 960}));
    EXPECT_TRUE(RaycastAll({540, 960}).empty());
    system->gameObject().SetActive(true);
    // Switching the object back on makes the same system current again, with nothing to register
    // by hand.
    EXPECT_EQ(EventSystem::current(), system);
    EXPECT_TRUE(IsPointerOverUI({540, 960}));
}

// ---- the button press table

struct Step {
    PointerPhase phase;
    Vector2 at;
};

// Button covers 100 to 300 by 100 to 200 and Other 500 to 700 by 100 to 200. Each counts its own
// clicks, so a click that lands on the wrong button shows up as well as a missing one.
class ButtonTest : public EventSystemTest {
protected:
    ButtonTest() {
        button =
            MakeImage("Button", root, {0, 0}, {100, 100}, {200, 100})->gameObject().AddComponent<Button>();
        other = MakeImage("Other", root, {0, 0}, {500, 100}, {200, 100})->gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        other->onClick.Add([this] { ++otherClicks; });
    }
    // Feeds the phases straight into the system with no frame in between. Presses, releases and
    // clicks take effect inside FeedPointer, so results can be checked as soon as this returns.
    void Play(const std::vector<Step>& steps, int pointerId = 0) {
        for (const Step& s : steps) system->FeedPointer(pointerId, s.at, s.phase);
    }
    Ref<Button> button, other;
    int clicks = 0, otherClicks = 0;
};

constexpr Vector2 kOn{200, 150};
// Ten pixels inside the button's lower-left corner and about 98 from kOn. That is farther than the
// move that starts a drag in the scroll view test, but with nothing here to take a drag the click
// survives.
constexpr Vector2 kOnEdge{110, 110};
constexpr Vector2 kOff{50, 600};
constexpr Vector2 kOnOther{600, 150};

// The press picks the button and the release decides. A click needs the Down on this button and
// the Up over it; what happens between them doesn't matter unless the press is cancelled. A button
// that only receives the release gets nothing.
TEST_F(ButtonTest, APressClicksOnlyWhenReleasedOverTheSameButton) {
    using P = PointerPhase;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int clicks;
        int otherClicks;
    };
    const Case cases[] = {
        {"down and up on it", {{P::Down, kOn}, {P::Up, kOn}}, 1, 0},
        {"moved within it", {{P::Down, kOn}, {P::Move, kOnEdge}, {P::Up, kOnEdge}}, 1, 0},
        {"up elsewhere", {{P::Down, kOn}, {P::Move, kOff}, {P::Up, kOff}}, 0, 0},
        {"off and back on", {{P::Down, kOn}, {P::Move, kOff}, {P::Move, kOn}, {P::Up, kOn}}, 1, 0},
        {"up on another button", {{P::Down, kOn}, {P::Move, kOnOther}, {P::Up, kOnOther}}, 0, 0},
        {"down elsewhere, up on it", {{P::Down, kOff}, {P::Move, kOn}, {P::Up, kOn}}, 0, 0},
        {"cancelled by the system", {{P::Down, kOn}, {P::Cancel, kOn}}, 0, 0},
        {"two taps", {{P::Down, kOn}, {P::Up, kOn}, {P::Down, kOn}, {P::Up, kOn}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one pair of buttons, so the counts start again for each row.
        clicks = otherClicks = 0;
        Play(c.steps);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(otherClicks, c.otherClicks);
        // However the row ended, the button must have let go, or a held press would leak into the
        // next row.
        EXPECT_FALSE(button->isPointerDown());
    }
}

TEST_F(ButtonTest, TheTintFollowsThePressAndTheDisabledState) {
    // No test sets targetGraphic: the button takes the Image on its own object.
    Graphic* graphic = button->targetGraphic.Get();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->tint(), button->normalColor);
    system->FeedPointer(0, kOn, PointerPhase::Down);
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(graphic->tint(), button->pressedColor);
    system->FeedPointer(0, kOff, PointerPhase::Move);  // held but off it: normal, still armed
    EXPECT_EQ(button->state(), Selectable::State::Normal);
    // state() and isPointerDown() answer different questions: the first follows where the pointer
    // is now, the second remembers that the press began here. That memory lets the next Move bring
    // back the pressed tint without a new Down.
    EXPECT_TRUE(button->isPointerDown());
    system->FeedPointer(0, kOn, PointerPhase::Move);
    EXPECT_EQ(graphic->tint(), button->pressedColor);
    system->FeedPointer(0, kOn, PointerPhase::Up);
    EXPECT_EQ(graphic->tint(), button->normalColor);

    // A plain field with no pointer event behind it, so nothing repaints the button until a frame
    // runs.
    button->interactable = false;
    Frame();  // the tint follows the state in LateUpdate
    EXPECT_EQ(graphic->tint(), button->disabledColor);
}

TEST_F(ButtonTest, ADisabledButtonNeverClicksButStillSwallowsTheTap) {
    button->interactable = false;
    Play({{PointerPhase::Down, kOn}, {PointerPhase::Up, kOn}});
    EXPECT_EQ(clicks, 0);
    // Even when disabled the button stays a raycast target, so a tap on it is not passed to
    // whatever lies behind.
    EXPECT_TRUE(IsPointerOverUI(kOn));

    // Not interactable through a canvas group above it.
    button->interactable = true;
    // The group sits on the button's own object: a group governs the object that holds it as well
    // as the children.
    auto group = button->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Play({{PointerPhase::Down, kOn}, {PointerPhase::Up, kOn}});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Play({{PointerPhase::Down, kOn}, {PointerPhase::Up, kOn}});
    EXPECT_EQ(clicks, 1);

    // Disabled between the press and the release.
    system->FeedPointer(0, kOn, PointerPhase::Down);
    // Interactable is asked again at the release, so a press that began while the button was
    // enabled does not click. The count stays at 1 from the tap before.
    button->interactable = false;
    system->FeedPointer(0, kOn, PointerPhase::Up);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickReachesTheButtonThroughItsLabel) {
    auto label = MakeStretched("Label", Ref<Transform>(button->transform()));
    auto text = label->gameObject().AddComponent<Text>();
    text->SetText("Play");
    // Text is no target by default. Turned on, the label covers the button and becomes the topmost
    // hit, so the press has to find its way up from the label to the Button on its parent.
    text->raycastTarget = true;
    EXPECT_EQ(HitNames(kOn).front(), "Label");
    Play({{PointerPhase::Down, kOn}, {PointerPhase::Up, kOn}});
    EXPECT_EQ(clicks, 1);
}

// Presses are kept by pointer id. Finger 1 goes down and up while finger 0 is held, and its
// release must neither end nor click the first finger's press.
TEST_F(ButtonTest, TwoFingersPressTwoButtonsApart) {
    system->FeedPointer(0, kOn, PointerPhase::Down);
    system->FeedPointer(1, kOnOther, PointerPhase::Down);
    system->FeedPointer(1, kOnOther, PointerPhase::Up);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(button->isPointerDown());
    system->FeedPointer(0, kOn, PointerPhase::Up);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADragThatAScrollViewTakesCancelsTheButtonsClick) {
    // A view with content that holds a button.
    Ref<RectTransform> view = MakeRect("View", root, {0, 0}, {0, 1000}, {400, 300});
    auto scroll = view->gameObject().AddComponent<ScrollRect>();
    view->gameObject().AddComponent<Image>();
    // The content is 1200 wide in a view of 400, which leaves 800 units to scroll, so a drag to
    // the left is not stopped at an end.
    Ref<RectTransform> content = MakeRect("Content", Ref<Transform>(*view), {0, 0}, {0, 0}, {1200, 300});
    scroll->content = content;
    auto inner = MakeImage("InnerButton", Ref<Transform>(*content), {0, 0}, {50, 50}, {200, 200})
                     ->gameObject()
                     .AddComponent<Button>();
    int innerClicks = 0;
    inner->onClick.Add([&] { ++innerClicks; });

    // The middle of InnerButton, which covers 50 to 250 by 1050 to 1250 on the screen.
    const Vector2 start{150, 1150};
    system->FeedPointer(0, start, PointerPhase::Down);
    EXPECT_TRUE(inner->isPointerDown());
    system->FeedPointer(0, start + Vector2(-5, 0), PointerPhase::Move);  // under the drag threshold
    EXPECT_TRUE(inner->isPointerDown());
    EXPECT_FALSE(scroll->dragging());
    // Sixty pixels is past the threshold. The scroll view takes the pointer in this same call and
    // the button loses its press.
    system->FeedPointer(0, start + Vector2(-60, 0), PointerPhase::Move);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(inner->isPointerDown());
    // The content follows the finger from where the drag began.
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    system->FeedPointer(0, start + Vector2(-100, 0), PointerPhase::Move);
    // Movement counts from the point where the drag was recognised, not from the press: -100 -
    // (-60) = -40. Counted from the press, the content would have jumped by 60 as the drag began.
    EXPECT_NEAR(content->anchoredPosition().x, -40, 1e-3f);
    system->FeedPointer(0, start + Vector2(-100, 0), PointerPhase::Up);
    // The content moved by -40, so the button now covers 10 to 210 and the release at x = 50 is
    // still over it. No click here means the drag cancelled the press, not that the finger missed.
    EXPECT_EQ(innerClicks, 0);
    EXPECT_FALSE(scroll->dragging());

    // A tap without a drag still clicks it.
    const Vector2 now = start + Vector2(-40, 0);  // the button moved with the content
    system->FeedPointer(0, now, PointerPhase::Down);
    system->FeedPointer(0, now, PointerPhase::Up);
    EXPECT_EQ(innerClicks, 1);
}

// ---- driven from the engine's input

class InputDrivenTest : public EventSystemTest {
protected:
    InputDrivenTest() {
        auto manager = std::make_unique<InputManager>();
        // The plain pointer is taken before the move, because the engine owns the manager
        // afterwards. Tests post events through it.
        input = manager.get();
        engine.SetInput(std::move(manager));
        // From here on Frame() makes the system read its pointers from Input, in place of
        // FeedPointer calls.
        system->readInput = true;
    }
    // This is a static setting that would outlive the fixture, so it is put back for the tests
    // that follow.
    ~InputDrivenTest() override { Input::simulateMouseWithTouches = true; }
    InputManager* input = nullptr;
};

TEST_F(InputDrivenTest, ATapOnAButtonOverTheFieldIsTheInterfacesNotTheFields) {
    auto button =
        MakeImage("Settings", root, {1, 1}, {-20, -20}, {150, 150})->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The button hangs 20 units in from the upper-right corner and covers 910 to 1060 by 1750 to
    // 1900, so (990, 1830) is well inside.
    const Vector2 onButton{1080 - 90, 1920 - 90};
    const Vector2 onField{540, 700};

    // What the field's tap handling asks, frame by frame, in the frame the press goes down.
    std::vector<bool> overUiAtPress;
    // Asks after the frame has run, and only in the frame where the mouse button goes down. The
    // answer must already be right then, as a tap on the field would be acted on at once.
    auto frameAsked = [&] {
        Frame();
        if (Input::GetMouseButtonDown(0))
            overUiAtPress.push_back(IsPointerOverUI(Vector2(Input::mousePosition())));
    };
    input->Tap(Time::frameCount() + 1, onButton);
    // The tap is set for the next frame; three frames cover its press and its release.
    for (int i = 0; i < 3; ++i) frameAsked();
    input->Tap(Time::frameCount() + 1, onField);
    for (int i = 0; i < 3; ++i) frameAsked();
    // Exactly one entry for each tap: a press is reported as down in a single frame.
    EXPECT_EQ(overUiAtPress, (std::vector<bool>{true, false}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputDrivenTest, TouchesArePointersOfTheirOwnAndTheMouseMadeUpFromThemIsNotSeenTwice) {
    auto button =
        MakeImage("Button", root, {0, 0}, {100, 100}, {200, 200})->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    const Vector2 at{200, 200};
    input->Post(InputEvent::Finger(InputEvent::TouchAction::Down, 7, at));
    Frame();
    EXPECT_TRUE(button->isPointerDown());
    ASSERT_FALSE(Input::touches().empty());
    // Looked up by the id Input reports, not by the 7 that was posted.
    EXPECT_NE(system->pointer(Input::touches().front().fingerId), nullptr);
    input->Post(InputEvent::Finger(InputEvent::TouchAction::Up, 7, at));
    for (int i = 0; i < 3; ++i) Frame();
    // The touch also appears as a mouse press. Were both followed, the one tap could count as two
    // clicks.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::test
