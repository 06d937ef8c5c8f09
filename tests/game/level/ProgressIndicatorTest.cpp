// The progress indicators of the five level kinds in the HUD scene: what each follows, when, and where it
// stops; the description that fades in once.

#include <gtest/gtest.h>

#include "game/level/BombProgressIndicator.h"
#include "game/level/RegularProgressIndicator.h"
#include "game/level/TimeProgressIndicator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "tests/game/level/HudFixture.h"

namespace brittle::test {
namespace {

class ProgressIndicatorTest : public HudTest {
protected:
    template <class T>
    engine::Ref<T> As() {
        auto member = indicator->GetComponent<T>();
        EXPECT_TRUE(member);
        return member;
    }
};

TEST_F(ProgressIndicatorTest, EveryKindHasItsTemplateWithItsMemberFittingTheContainer) {
    Launch(LevelKind::Regular);
    for (int k = 0; k < kLevelKindCount; ++k) {
        const std::string name(LevelKindName(LevelKind(k)));
        auto shown = engine::Resources::Instantiate(kProgressIndicatorPath + name);
        ASSERT_TRUE(shown) << name;
        auto member = shown->GetComponent<ProgressIndicator>();
        ASSERT_TRUE(member) << name;
        EXPECT_TRUE(member->description && member->descriptionCanvasGroup) << name;
        const char* expected[] = {"RegularProgressIndicator", "BombProgressIndicator",
                                  "TimeProgressIndicator", "ChainProgressIndicator",
                                  "FragileProgressIndicator"};
        EXPECT_NE(std::string(typeid(*member.Get()).name()).find(expected[k]), std::string::npos) << name;
        // The root fills whatever container it is put in.
        auto rect = layout::RectOf(shown);
        EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
        engine::DestroyImmediate(shown);
    }
}

// Two pieces of one tap: two reports, the second move killing the first and going on from where the slider
// stood; the slider ends at 2/8 0.2 s after the second. A break in the first two frames is not seen.
TEST_F(ProgressIndicatorTest, RegularFollowsEveryFirstBreakFromItsThirdFrameUntilTheLevelIsDecided) {
    Launch(LevelKind::Regular);
    OpenHud(8);
    auto regular = As<RegularProgressIndicator>();
    ASSERT_TRUE(regular);
    Frame();  // frame 1: started
    EXPECT_FALSE(regular->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(indicator->descriptionCanvasGroup->alpha, 0.0f);
    Break(0);  // before the end of frame 2: unseen
    Frame();
    EXPECT_FALSE(regular->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(regular->slider->value(), 0.0f);

    Frame();
    Break(1);
    Frame(6);  // 0.1 s into the move to 2/8
    const float midway = regular->slider->value();
    EXPECT_TRUE(regular->sliderFill->activeSelf());
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.25f);
    Break(2);  // one tap's two pieces: reported one after the other
    Break(3);
    Frame();
    EXPECT_GE(regular->slider->value(), midway);  // from where it stood, no jump back
    Frame(10);
    EXPECT_LT(regular->slider->value(), 0.5f);  // the move is still running: it started at the last report
    Frame(2);
    EXPECT_FLOAT_EQ(regular->slider->value(), 0.5f);  // 4 of 8

    Complete();
    Break(4);
    Frame(20);
    EXPECT_FLOAT_EQ(regular->slider->value(), 0.5f);
}

TEST_F(ProgressIndicatorTest, FragileFollowsThePiecesAsRegularDoes) {
    Launch(LevelKind::Fragile);
    OpenHud(4, {}, 3);
    auto fragile = As<FragileProgressIndicator>();
    ASSERT_TRUE(fragile);
    Break(0);
    Frame(13);
    EXPECT_TRUE(fragile->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(fragile->slider->value(), 0.25f);
}

// Chain pieces A, B, C (parts 2, 5, 6 of 8): B before A leaves the slider empty and the fill hidden; then A
// makes two in a row.
TEST_F(ProgressIndicatorTest, ChainCountsTheChainPiecesBrokenInARowFromTheFirst) {
    Launch(LevelKind::Chain);
    OpenHud(8, {2, 5, 6}, 3);
    auto chain = As<ChainProgressIndicator>();
    ASSERT_TRUE(chain);
    Break(0);  // not a chain piece
    Frame(13);
    EXPECT_FALSE(chain->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(chain->slider->value(), 0.0f);
    Break(5);  // B
    Frame(13);
    EXPECT_FALSE(chain->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(chain->slider->value(), 0.0f);
    Break(2);  // A
    Frame(13);
    EXPECT_TRUE(chain->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(chain->slider->value(), 2.0f / 3.0f);
}

// Time 10: empty through the 3.5 s countdown, then the game time since the start each frame, frozen where it
// is when the level is decided.
TEST_F(ProgressIndicatorTest, TimeFillsFromTheStartOfPlayAndFreezesWhenDecided) {
    Launch(LevelKind::Time);
    info().time = 10;
    OpenHud(8, {}, 2);
    auto time = As<TimeProgressIndicator>();
    ASSERT_TRUE(time);
    Frame();
    EXPECT_FLOAT_EQ(time->slider->maxValue(), 10.0f);
    FramesUntil([&] { return SceneTime() >= 3.5f - 1e-4f; });
    EXPECT_FALSE(time->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(time->slider->value(), 0.0f);

    StartPlay();
    Frame(300);  // 5 s
    EXPECT_TRUE(time->sliderFill->activeSelf());
    EXPECT_NEAR(time->slider->value(), 5.0f, 1e-3f);
    Complete();
    const float frozen = time->slider->value();
    Frame(60);
    EXPECT_FLOAT_EQ(time->slider->value(), frozen);
}

TEST_F(ProgressIndicatorTest, TimeStopsAtItsMaximum) {
    Launch(LevelKind::Time);
    info().time = 2;
    OpenHud(8, {}, 3);
    auto time = As<TimeProgressIndicator>();
    ASSERT_TRUE(time);
    StartPlay();
    Frame(180);
    EXPECT_FLOAT_EQ(time->slider->value(), 2.0f);
}

// Bomb, 3 taps: three empty marks two frames in; each accepted tap fills one more; taps after the level is
// decided change nothing.
TEST_F(ProgressIndicatorTest, BombFillsOneMarkPerAcceptedTapUntilTheLevelIsDecided) {
    Launch(LevelKind::Bomb);
    info().hitsCount = 3;
    OpenHud(8, {}, 1);
    auto bomb = As<BombProgressIndicator>();
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->hitItems().empty());
    EXPECT_FALSE(bomb->sourceHitItem->activeSelf());
    Frame(2);
    ASSERT_EQ(bomb->hitItems().size(), 3u);
    auto filled = [&] {
        std::string out;
        for (const auto& item : bomb->hitItems()) out += item->fill->activeSelf() ? '#' : '.';
        return out;
    };
    EXPECT_EQ(filled(), "...");
    for (size_t i = 0; i < 3; ++i) {
        const auto& item = bomb->hitItems()[i];
        EXPECT_EQ(item->gameObject().name, "HitItem (" + std::to_string(i) + ")");
        EXPECT_TRUE(item->gameObject().activeInHierarchy());
        EXPECT_EQ(item->transform().parent(), bomb->sourceHitItem->transform().parent());
    }
    Hit();
    EXPECT_EQ(filled(), "#..");
    Hit();
    EXPECT_EQ(filled(), "##.");
    Complete();
    Hit();
    EXPECT_EQ(filled(), "##.");
}

}  // namespace
}  // namespace brittle::test
