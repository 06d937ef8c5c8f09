// The horizontal scroll view, frame by frame: normalized position, dragging with the finger, the rubber
// band past an end and the spring back, inertia and its deceleration, a finger that stops a fling.

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTweens.h"

namespace engine::ui::test {
namespace {

class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        system = MakeEventSystem();
        Ref<Canvas> canvas = MakeCanvas("Canvas");
        // A 400 x 300 view at (0, 1000) showing a 1200-wide content: 800 units to scroll.
        view = MakeRect("View", Ref<Transform>(canvas->transform()), {0, 0}, {0, 1000}, {400, 300});
        view->gameObject().AddComponent<Image>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = MakeRect("Content", Ref<Transform>(*view), {0, 0}, {0, 0}, {1200, 300});
        scroll->content = content;
        scroll->viewport = view;
        scroll->onValueChanged.Add([this](Vector2 p) { positions.push_back(p.x); });
    }
    float X() const { return content->anchoredPosition().x; }
    // One frame with the finger at x (screen), or no finger.
    void FrameWithFinger(float x, PointerPhase phase) {
        system->FeedPointer(0, {x, 1150}, phase);
        Frame();
    }

    Ref<EventSystem> system;
    Ref<RectTransform> view, content;
    Ref<ScrollRect> scroll;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, TheNormalizedPositionRunsFromTheLeftEdgeToTheRightEdge) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -400, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -800, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-5f);
    content->SetAnchoredPosition({-200, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5f);
    // The change is announced in the frame's LateUpdate.
    Frame();
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.25f, 1e-5f);
    const size_t count = positions.size();
    Frame();  // nothing moved: nothing announced
    EXPECT_EQ(positions.size(), count);

    // A content no wider than the view has nowhere to go.
    content->SetSizeDelta({300, 300});
    content->SetAnchoredPosition({0, 0});
    scroll->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_NEAR(X(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, PulledPastAnEndTheContentStretchesLikeARubberBandAndSpringsBack) {
    FrameWithFinger(100, PointerPhase::Down);
    FrameWithFinger(120, PointerPhase::Move);  // the drag begins here
    FrameWithFinger(320, PointerPhase::Move);  // 200 to the right, past the left end
    // Overshoot 200 in a 400 view: (1 - 1 / (200 * 0.55 / 400 + 1)) * 400.
    const float rubber = (1.0f - 1.0f / (200.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    EXPECT_NEAR(X(), rubber, 0.01f);
    FrameWithFinger(320, PointerPhase::Up);

    // Released: back to the end within about elasticity's time, without passing it.
    float previous = X();
    int frames = 0;
    while (X() > 0.5f && frames < 120) {
        Frame();
        EXPECT_LE(X(), previous + 1e-4f);
        EXPECT_GE(X(), 0.0f);
        previous = X();
        ++frames;
    }
    EXPECT_LT(frames, 40);  // 0.1 s of elasticity: settled well within two thirds of a second
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

TEST_F(ScrollRectTest, AFlingKeepsGoingAndSlowsByTheDecelerationRate) {
    FrameWithFinger(380, PointerPhase::Down);
    FrameWithFinger(360, PointerPhase::Move);  // the drag begins
    for (int i = 0; i < 12; ++i) FrameWithFinger(360 - 20.0f * float(i + 1), PointerPhase::Move);
    // The finger moved 20 units a frame: 1200 units per second, to which the velocity tends.
    EXPECT_LT(scroll->velocity().x, -900.0f);
    EXPECT_GT(scroll->velocity().x, -1200.0f);
    system->FeedPointer(0, {120, 1150}, PointerPhase::Up);
    const float x0 = X();
    Frame();
    const float v1 = scroll->velocity().x;
    Frame();
    const float v2 = scroll->velocity().x;
    EXPECT_LT(X(), x0);  // still moving left after the release
    EXPECT_NEAR(v2 / v1, std::pow(0.135f, 1.0f / 60.0f), 1e-4f);

    // A finger put down stops the fling where it is.
    system->FeedPointer(0, {200, 1150}, PointerPhase::Down);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    const float held = X();
    Frame();
    EXPECT_NEAR(X(), held, 1e-4f);
    system->FeedPointer(0, {200, 1150}, PointerPhase::Up);

    // Without inertia a release leaves the content where it is.
    scroll->inertia = false;
    FrameWithFinger(300, PointerPhase::Down);
    for (int i = 0; i < 5; ++i) FrameWithFinger(300 - 30.0f * float(i + 1), PointerPhase::Move);
    FrameWithFinger(150, PointerPhase::Up);
    const float released = X();
    Frame();
    EXPECT_NEAR(X(), released, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
    scroll->movementType = MovementType::Clamped;
    FrameWithFinger(100, PointerPhase::Down);
    FrameWithFinger(120, PointerPhase::Move);
    FrameWithFinger(320, PointerPhase::Move);
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    FrameWithFinger(320, PointerPhase::Up);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    FrameWithFinger(300, PointerPhase::Down);
    FrameWithFinger(280, PointerPhase::Move);
    FrameWithFinger(0, PointerPhase::Move);
    EXPECT_NEAR(X(), -800.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ATweenOfTheNormalizedPositionScrollsToAPageWithoutInertiaFightingIt) {
    scroll->SetVelocity({-3000, 0});
    Tweens::HorizontalScroll(scroll, 0.5f, 0.5f).SetEase(Ease::OutCubic);
    for (int i = 0; i < 15; ++i) Frame();  // a quarter of a second: on its way
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.2f);
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.5f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(X(), -400, 1e-2f);
    // The tween dies with its scroll view.
    Tweens::HorizontalScroll(scroll, 1.0f, 0.5f);
    Destroy(Ref<Object>(view->gameObject()));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(scroll);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::ui::test
