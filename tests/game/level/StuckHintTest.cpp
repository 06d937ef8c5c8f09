// A player who is stuck is helped, on the real level screen headless: after 4 s without a break the pieces
// left pulse their rim (in a Chain level the blinking one alone) until the next break; and the view eases
// to a stop while a finger is down on the field and for 1.5 s after it lifts.

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/LevelCamera.h"
#include "game/level/StuckHint.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::Vector2;

class StuckHintTest : public test::LevelPlayTest {
protected:
    engine::Ref<StuckHint> Hint() const { return level->GetComponent<StuckHint>(); }
    static std::shared_ptr<engine::Material> MaterialOf(const engine::Ref<BreakablePart>& part) {
        return part->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    }
    // A rim at the hint's brightest (within the pulse's last few hundredths).
    static bool Bright(const engine::Color& rim) {
        const engine::Color& k = StuckHint::kRimColor;
        return std::fabs(rim.r - k.r) < 0.05f && std::fabs(rim.g - k.g) < 0.05f &&
               std::fabs(rim.b - k.b) < 0.05f;
    }
    // The frames until the hint shows, from now.
    int FramesToHint() {
        return FramesUntil([this] { return Hint()->showing(); }, 64 * 10);
    }
};

TEST_F(StuckHintTest, AfterFourSecondsWithoutABreakThePiecesLeftPulseUntilTheNextBreak) {
    PlayLevel(LevelKind::Regular);
    ASSERT_TRUE(Hint());
    std::map<const BreakablePart*, std::shared_ptr<engine::Material>> own;
    for (const auto& part : object->parts) own[part.Get()] = MaterialOf(part);

    // Four seconds from the start of play, to the frame.
    const int frames = FramesToHint();
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(Elapsed(), StuckHint::kIdleSeconds, 1.5 / 64);
    Frame(int(StuckHint::kPulseSeconds * 64 / 2));  // half a pulse: the rim at its brightest
    EXPECT_GT(Hint()->pulse(), 0.95f);
    for (const auto& part : Unbroken()) {
        const auto hinted = MaterialOf(part);
        ASSERT_NE(hinted, own[part.Get()]) << part->gameObject().name << " shows itself";
        EXPECT_TRUE(Bright(hinted->GetColor("_RimColor")));
        EXPECT_EQ(hinted->GetColor("_Color"), own[part.Get()]->GetColor("_Color")) << "its own colour";
    }

    // A break puts every piece's own look back, and the wait starts again from it.
    const std::vector<engine::Ref<BreakablePart>> first = {Unbroken().front()};
    BreakNow(first);
    Frame();
    EXPECT_FALSE(Hint()->showing());
    for (const auto& part : object->parts)
        EXPECT_EQ(MaterialOf(part), own[part.Get()]) << part->gameObject().name;
    const double brokeAt = engine::Time::timeAsDouble() - kFrame;
    ASSERT_GT(FramesToHint(), 0);
    EXPECT_NEAR(engine::Time::timeAsDouble() - brokeAt, StuckHint::kIdleSeconds, 1.5 / 64);

    // A decided level shows nothing.
    BreakNow(Unbroken());
    Frame(2);
    ASSERT_EQ(Result(), "won");
    EXPECT_FALSE(Hint()->showing());
}

TEST_F(StuckHintTest, InAChainLevelOnlyTheBlinkingPieceShowsItself) {
    PlayLevel(LevelKind::Chain);
    ASSERT_GT(FramesToHint(), 0);
    Frame(int(StuckHint::kPulseSeconds * 64 / 2));
    ASSERT_TRUE(object->chainPart);
    for (const auto& part : Unbroken()) {
        const auto material = MaterialOf(part);
        if (part == object->chainPart)
            EXPECT_TRUE(Bright(material->GetColor("_RimColor"))) << "the blinking piece";
        else
            EXPECT_FALSE(Bright(material->GetColor("_RimColor"))) << part->gameObject().name;
    }
}

TEST_F(StuckHintTest, TheViewEasesToAStopUnderAFingerAndForASecondAndAHalfAfterIt) {
    PlayLevel(LevelKind::Regular);
    auto turning = engine::FindObjectOfType<LevelCamera>();
    ASSERT_TRUE(turning);
    turning->SetEnabled(true);
    Frame(8);
    EXPECT_EQ(turning->pace(), 1.0f);

    // Down on the field, away from the object (a miss), held for a second.
    const Vector2 field(40, 300);
    const int64_t down = engine::Time::frameCount() + 1;
    input_->Down(down, field);
    input_->Up(down + 64, field);
    Frame(16);  // a quarter of a second: stopped
    EXPECT_EQ(turning->pace(), 0.0f);
    const float angle = turning->angle();
    Frame(48);
    EXPECT_EQ(turning->angle(), angle) << "still while the finger is down";
    // Lifted: still for 1.5 s more, then it turns again, easing back to its pace.
    Frame(int(Level::kViewHoldSeconds * 64) - 2);
    EXPECT_EQ(turning->angle(), angle);
    Frame(8);
    EXPECT_GT(turning->angle(), angle);
    EXPECT_LT(turning->pace(), 1.0f);
    Frame(64);
    EXPECT_EQ(turning->pace(), 1.0f);
}

}  // namespace
}  // namespace brittle
