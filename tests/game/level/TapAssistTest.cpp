// Taps that find their piece, on the real level screen headless: the tap is cast through the picture that
// was on screen when the finger went down, a tap beside a piece strikes it (by the kind's rules, within
// the assist's reach) and counts as any hit, and a tap that strikes nothing answers with a mark and a soft
// sound, without vibrating.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/SoundNames.h"
#include "game/input/TouchManager.h"
#include "game/level/Bomb.h"
#include "game/level/MissMark.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

class TapAssistTest : public test::LevelPlayTest {
protected:
    engine::CameraView View() const { return level->levelCamera->drawnView(); }
    std::vector<Vector2> Outline(const engine::GameObject& object) const {
        return ScreenOutline(View(), object);
    }
    static Vector2 Middle(const std::vector<Vector2>& outline) {
        Vector2 sum(0);
        for (Vector2 p : outline) sum += p;
        return sum / float(outline.size());
    }
    // The point `distance` pixels beyond an outline in the direction `away` (a unit vector): the outline's
    // corner furthest that way, moved on. Its distance to the outline is exactly `distance`.
    static Vector2 Beside(const std::vector<Vector2>& outline, Vector2 away, float distance) {
        Vector2 corner = outline.front();
        for (Vector2 p : outline)
            if (glm::dot(p, away) > glm::dot(corner, away)) corner = p;
        return corner + away * distance;
    }
    // Every part but these leaves the level (their colliders leave the world in the next frame).
    void KeepOnly(const std::vector<const engine::GameObject*>& kept) {
        for (const auto& part : object->parts)
            if (std::find(kept.begin(), kept.end(), &part->gameObject()) == kept.end())
                part->gameObject().SetActive(false);
        Frame(2);
    }
    // The whole object's outline: every unbroken part's corners together.
    std::vector<Vector2> ObjectOutline() const {
        std::vector<Vector2> corners;
        for (const auto& part : Unbroken())
            for (Vector2 p : Outline(part->gameObject())) corners.push_back(p);
        return corners;
    }
    static Vector2 Leftmost(const std::vector<Vector2>& points) {
        return *std::min_element(points.begin(), points.end(),
                                 [](Vector2 a, Vector2 b) { return a.x < b.x; });
    }
};

TEST_F(TapAssistTest, TheAssistPicksByTheKindsRulesWithinItsReach) {
    PlayLevel(LevelKind::Fragile);
    const float reach = TapAssistRadius();
    EXPECT_FLOAT_EQ(reach, 24.0f) << "a computer without a window: 24 pixels at 96 dpi";

    // A blinking piece, a plain piece far from it on screen, and the gem between them; nothing else.
    object->SwitchToNextChainPart();
    ASSERT_TRUE(object->chainPart);
    const engine::GameObject& blinking = object->chainPart->gameObject();
    const Vector2 blinkingMiddle = Middle(Outline(blinking));
    const engine::GameObject* plain = nullptr;
    for (const auto& part : object->parts) {
        if (&part->gameObject() == &blinking) continue;
        const auto outline = Outline(part->gameObject());
        if (outline.empty()) continue;
        if (!plain || glm::length(Middle(outline) - blinkingMiddle) >
                          glm::length(Middle(Outline(*plain)) - blinkingMiddle))
            plain = &part->gameObject();
    }
    ASSERT_TRUE(plain);
    // The gem may be cut in pieces (each tagged "Treasure"): its outline is theirs together.
    std::vector<Vector2> gemCorners;
    const engine::GameObject* gem = nullptr;
    for (const auto& c : level->treasure->GetComponentsInChildren<engine::Collider>()) {
        if (!c->CompareTag("Treasure")) continue;
        gem = &c->gameObject();
        for (Vector2 p : Outline(c->gameObject())) gemCorners.push_back(p);
    }
    ASSERT_TRUE(gem);
    KeepOnly({&blinking, plain});

    const std::vector<std::vector<Vector2>> outlines = {Outline(blinking), Outline(*plain), gemCorners};
    auto besideOf = [&](size_t target, float distance) {
        // Away from the other two, so that only the target is near.
        Vector2 others(0);
        for (size_t o = 0; o < outlines.size(); ++o)
            if (o != target) others += Middle(outlines[o]) * 0.5f;
        const Vector2 point =
            Beside(outlines[target], glm::normalize(Middle(outlines[target]) - others), distance);
        for (size_t o = 0; o < outlines.size(); ++o) {
            if (o != target && o != 2) {
                EXPECT_GT(DistanceToOutline(outlines[o], point), reach + 3) << "only the target is near";
            }
        }
        return point;
    };
    constexpr size_t kBlinking = 0, kPlain = 1, kGem = 2;

    struct Case {
        const char* name;
        LevelKind kind;
        bool completed;
        Vector2 point;
        const engine::GameObject* struck;  // none: nothing is struck
        bool assisted;
    };
    const Case cases[] = {
        {"a miss beside a piece", LevelKind::Regular, false, besideOf(kPlain, reach - 3), plain, true},
        {"a miss beside a piece, out of reach", LevelKind::Regular, false, besideOf(kPlain, reach + 3),
         nullptr, false},
        {"a miss beside a piece in a Time level", LevelKind::Time, false, besideOf(kPlain, reach - 3), plain,
         true},
        {"a miss beside the gem", LevelKind::Fragile, false, besideOf(kGem, 4), nullptr, false},
        {"on the gem: the exact ray strikes it", LevelKind::Fragile, false, Middle(Outline(*gem)), gem,
         false},
        {"a miss beside a piece that does not blink", LevelKind::Chain, false, besideOf(kPlain, reach - 3),
         nullptr, false},
        {"a miss beside the blinking piece", LevelKind::Chain, false, besideOf(kBlinking, reach - 3),
         &blinking, true},
        {"a miss beside a piece of a decided level", LevelKind::Regular, true, besideOf(kPlain, reach - 3),
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapRules rules = level->tapRules();
        rules.kind = c.kind;
        rules.completed = c.completed;
        const std::optional<TapStrike> strike = ChooseTap(View(), c.point, rules, Level::kTapDistance);
        ASSERT_EQ(strike.has_value(), c.struck != nullptr)
            << (strike ? strike->hit.collider->gameObject().name : "nothing");
        if (!strike) continue;
        EXPECT_EQ(&strike->hit.collider->gameObject(), c.struck);
        EXPECT_EQ(strike->assisted, c.assisted);
        EXPECT_GT(strike->hit.distance, 0);
    }
}

TEST_F(TapAssistTest, InABombLevelTheAssistFindsTheBombAsTheExactRayWould) {
    PlayLevel(LevelKind::Bomb);
    ASSERT_TRUE(level->treasure->bomb);
    const engine::GameObject& bomb = level->treasure->bomb->gameObject();
    KeepOnly({});
    const auto outline = Outline(bomb);
    ASSERT_FALSE(outline.empty());
    const Vector2 beside = Beside(outline, Vector2(-1, 0), TapAssistRadius() - 3);
    const auto strike = level->ChooseTapAt(View(), beside);
    ASSERT_TRUE(strike);
    EXPECT_EQ(&strike->hit.collider->gameObject(), &bomb);
    EXPECT_TRUE(strike->assisted);
    TapAt(beside);
    Frame(2);
    EXPECT_EQ(level->hitsCount, 1);
    EXPECT_TRUE(Heard(std::string(SoundNames::Explosion)));
}

TEST_F(TapAssistTest, AnAssistedStrikeCountsAsAHitAndAMissAnswersWithAMarkAndASoftSound) {
    PlayLevel(LevelKind::Regular);
    const float reach = TapAssistRadius();
    const Vector2 edge = Leftmost(ObjectOutline());
    int hits = 0;
    level->OnHit.Add(engine::Ref<engine::Object>(level), [&hits] { ++hits; });
    std::vector<Vector2> misses;
    level->OnMiss.Add(engine::Ref<engine::Object>(level), [&misses](Vector2 p) { misses.push_back(p); });

    // Beside the object, within reach: the piece at its edge is struck, as by a direct hit.
    const Vector2 near = edge - Vector2(reach - 3, 0);
    ASSERT_FALSE(StruckAt(near)) << "the exact ray meets nothing there";
    haptics().Clear();
    TapAt(near);
    Frame(3);
    EXPECT_EQ(level->hitsCount, 1);
    EXPECT_EQ(hits, 1);
    EXPECT_GT(Broken(), 0);
    EXPECT_TRUE(Heard(object->hitSound));
    EXPECT_FALSE(haptics().Events().empty()) << "the hit's peek";
    EXPECT_TRUE(misses.empty());
    EXPECT_EQ(level->missMark->shown(), 0);

    // Out of reach: nothing is struck; a mark shows where the tap landed and the miss is heard, softly,
    // with no vibration.
    ForgetHeard();
    haptics().Clear();
    const Vector2 far = edge - Vector2(reach + 8, 0);
    ASSERT_FALSE(TouchManager::IsPointerOverUIObject(Vector3(far, 0)));
    TapAt(far);
    Frame();
    EXPECT_EQ(level->hitsCount, 1);
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0], far);
    EXPECT_EQ(level->missMark->shown(), 1);
    EXPECT_TRUE(Heard(std::string(SoundNames::Miss)));
    EXPECT_TRUE(haptics().Events().empty()) << haptics().Describe();
    // The mark stands where the tap landed, then fades and goes.
    const engine::Transform& layer = *level->missMark->source->transform().parent();
    const Ref<engine::ui::RectTransform> mark =
        layer.GetChild(layer.childCount() - 1)->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(mark);
    const engine::Rect onScreen = engine::ui::ScreenRect(*mark);
    EXPECT_NEAR(onScreen.center().x, far.x, 2.0f);
    EXPECT_NEAR(onScreen.center().y, far.y, 2.0f);
    Frame(int(MissMark::kSeconds * 64) + 4);
    EXPECT_EQ(level->missMark->shown(), 0);
}

TEST_F(TapAssistTest, ATapIsCastThroughThePictureOnScreenWhenTheFingerWentDown) {
    PlayLevel(LevelKind::Regular);
    Frame();  // drawn as it stands
    Ref<BreakablePart> part;
    std::optional<Vector2> point;
    for (const auto& candidate : Unbroken())
        if ((point = PointOn(candidate))) {
            part = candidate;
            break;
        }
    ASSERT_TRUE(point);
    // The view moves on after that picture was drawn, before the tap is handled (the finger went down on
    // the picture): looked at now, the point shows the sky.
    engine::Transform& pivot = *level->levelCamera->transform().parent();
    const engine::Quaternion drawn = pivot.localRotation();
    pivot.SetLocalEulerAngles(Vector3(-50, 0, 0));
    ASSERT_FALSE(StruckAt(*point)) << "the moved camera sees nothing there";
    input_->Tap(engine::Time::frameCount() + 1, *point);
    engine.RunFrame(kFrame);  // the tap's frame: handled before this frame is drawn
    pivot.SetLocalRotation(drawn);
    Frame(3);
    EXPECT_EQ(level->hitsCount, 1);
    EXPECT_TRUE(part->broken()) << "the piece under the finger in the picture on screen";
}

}  // namespace
}  // namespace brittle
