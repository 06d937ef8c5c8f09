// Levels after hours of play: the game clock starts at 10^6 s and at 10^7 s (days and months of play), and
// every level kind is won and lost by its rules to the frame, as at the start. A float clock moves in steps
// of 1/16 s at 10^6 s and of 1 s at 10^7 s, which decided Time levels seconds early.

#include "platform/core/ObjectWorld.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::Ref;

class LongPlayTest : public test::LevelPlayTest, public testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        // The clocks as a game that has run this long has them (the physics has caught up with them).
        engine::FrameClock& clock = engine::ObjectWorld::Current().clock;
        clock.time = clock.fixedTime = clock.unscaledTime = clock.realtime = GetParam();
    }
    // Breaks every part between two frames and runs the frame that decides.
    void BreakAll() {
        BreakNow(Unbroken());
        Frame(2);
    }
    Ref<BreakablePart> SomePartOutsideTheChain() const {
        for (const auto& part : Unbroken())
            if (std::find(object->chainParts.begin(), object->chainParts.end(), part) ==
                object->chainParts.end())
                return part;
        return {};
    }
};

TEST_P(LongPlayTest, EveryKindIsWonAndLostByItsRules) {
    // Regular: won by its last part (it is never lost).
    PlayLevel(LevelKind::Regular);
    Frame(120);
    EXPECT_FALSE(level->completed);
    BreakAll();
    EXPECT_EQ(Result(), "won");

    // Bomb: won with taps to spare; lost by its last tap on a part.
    PlayLevel(LevelKind::Bomb);
    BreakAll();
    EXPECT_EQ(Result(), "won");
    PlayLevel(LevelKind::Bomb, [](LevelInfo& info) { info.hitsCount = 1; });
    ASSERT_TRUE(TapSomePart());
    Frame(2);
    EXPECT_EQ(Result(), "lost");

    // Time: the limit counts from the end of the countdown, to the frame.
    PlayLevel(LevelKind::Time, [](LevelInfo& info) { info.time = 2; });
    ASSERT_GT(FramesUntil([this] { return level->started; }), 0);
    EXPECT_DOUBLE_EQ(level->startTime - openedAt, kFrame + 3.5) << "3.5 s after the level's first frame";
    Frame(100);  // 1.5625 s of the 2
    EXPECT_FALSE(level->completed);
    BreakAll();
    EXPECT_EQ(Result(), "won");
    PlayLevel(LevelKind::Time, [](LevelInfo& info) { info.time = 2; });
    ASSERT_GT(FramesUntil([this] { return level->started; }), 0);
    ASSERT_GT(FramesUntil([this] { return level->completed; }), 0);
    EXPECT_EQ(Result(), "lost");
    EXPECT_DOUBLE_EQ(Elapsed(), 2 + kFrame) << "lost in the first frame past the limit";

    // Chain: won by its chain parts in order; lost by another part first.
    PlayLevel(LevelKind::Chain);
    for (int round = 0; round < 40 && !level->completed; ++round) {
        ASSERT_TRUE(object->chainPart);
        BreakNow({object->chainPart});
        Frame(2);
    }
    EXPECT_EQ(Result(), "won");
    PlayLevel(LevelKind::Chain);
    const Ref<BreakablePart> other = SomePartOutsideTheChain();
    ASSERT_TRUE(other);
    BreakNow({other});
    Frame(2);
    EXPECT_EQ(Result(), "lost");

    // Fragile: won by its last part; lost once its gem is shattered with parts left.
    PlayLevel(LevelKind::Fragile);
    BreakAll();
    EXPECT_EQ(Result(), "won");
    PlayLevel(LevelKind::Fragile);
    level->treasure->model->Explode();
    BreakNow({Unbroken().front()});
    Frame(2);
    EXPECT_EQ(Result(), "lost");
}

INSTANTIATE_TEST_SUITE_P(ClockAt, LongPlayTest, testing::Values(1e6, 1e7),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param == 1e6 ? std::string("OneMillionSeconds")
                                                      : std::string("TenMillionSeconds");
                         });

}  // namespace
}  // namespace brittle
