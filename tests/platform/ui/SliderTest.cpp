// Sliders: the value kept within its limits and whole when asked, change events only on change, the fill and
// handle placed by the value, and presses and drags along the track.

#include "UiTestScene.h"
#include "platform/ui/Slider.h"

namespace engine::ui::test {
namespace {

class SliderTest : public UiTest {
protected:
    SliderTest() {
        system = MakeEventSystem();
        Ref<Canvas> canvas = MakeCanvas("Canvas");
        // A 1000-unit track from x 40 to 1040, at y 500..540; fill and handle areas stretched over it.
        Ref<Image> track =
            MakeImage("Slider", Ref<Transform>(canvas->transform()), {0, 0}, {40, 500}, {1000, 40});
        slider = track->gameObject().AddComponent<Slider>();
        Ref<RectTransform> fillArea = MakeStretched("FillArea", Ref<Transform>(track->transform()));
        fill = MakeStretched("Fill", Ref<Transform>(*fillArea));
        fill->gameObject().AddComponent<Image>();
        Ref<RectTransform> handleArea = MakeStretched("HandleArea", Ref<Transform>(track->transform()));
        handle = MakeRect("Handle", Ref<Transform>(*handleArea), {0.5f, 0.5f}, {0, 0}, {60, 60});
        handle->SetAnchors({0, 0}, {0, 1});
        handle->SetSizeDelta({60, 0});
        handle->gameObject().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.Add([this](float v) { events.push_back(v); });
    }
    Ref<EventSystem> system;
    Ref<Slider> slider;
    Ref<RectTransform> fill, handle;
    std::vector<float> events;
};

TEST_F(SliderTest, TheValueStaysWithinItsLimitsAndNotifiesOnlyOnChange) {
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    struct Case {
        float set;
        float value;
    };
    const Case cases[] = {{5, 5}, {12, 10}, {-3, 0}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << "set " << c.set;
    }
    EXPECT_EQ(events, (std::vector<float>{5, 10, 0, 2.5f}));
    slider->SetValue(2.5f);  // unchanged: no event
    EXPECT_EQ(events.size(), 4u);

    // Whole numbers round the value at once, and every later one.
    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->value(), 3.0f);  // halves round away from zero
    events.clear();
    slider->SetValue(7.4f);
    EXPECT_EQ(slider->value(), 7.0f);
    slider->SetValueWithoutNotify(8.6f);
    EXPECT_EQ(slider->value(), 9.0f);
    EXPECT_EQ(events, (std::vector<float>{7}));
    // Narrowing the limits brings the value in.
    slider->SetMaxValue(4);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
    EXPECT_NEAR(fill->rect().width, 250, 1e-3f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
    EXPECT_NEAR(handle->GetWorldCorners()[0].x, 40 + 250 - 30, 1e-3f);
}

TEST_F(SliderTest, APressPutsTheValueUnderTheFingerAndADragMovesIt) {
    system->FeedPointer(0, {40 + 700, 520}, PointerPhase::Down);
    EXPECT_NEAR(slider->value(), 0.7f, 1e-4f);
    system->FeedPointer(0, {40 + 900, 520}, PointerPhase::Move);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4f);
    system->FeedPointer(0, {2000, 520}, PointerPhase::Move);  // beyond the end: the maximum
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    system->FeedPointer(0, {2000, 520}, PointerPhase::Up);

    // A press on the handle grabs it where it is: no jump of its centre to the finger.
    slider->SetValue(0.5f);
    system->FeedPointer(0, {40 + 500 + 20, 520}, PointerPhase::Down);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    system->FeedPointer(0, {40 + 600 + 20, 520}, PointerPhase::Move);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
    system->FeedPointer(0, {40 + 600 + 20, 520}, PointerPhase::Up);

    // Not interactable: the pointer changes nothing.
    slider->interactable = false;
    system->FeedPointer(0, {40 + 100, 520}, PointerPhase::Down);
    system->FeedPointer(0, {40 + 100, 520}, PointerPhase::Up);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace engine::ui::test
