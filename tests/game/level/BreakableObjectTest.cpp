// The breakable object in the headless engine with real physics: pieces that hit areas and explosions
// break, the chain and its blinking, the bomb and the ground.

#include <gtest/gtest.h>

#include "content/materials/Materials.h"
#include "game/core/MyUtils.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Ground.h"
#include "game/level/HitArea.h"
#include "game/profile/Profile.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Smaller than the 0.2 between the pieces of a Row, which leaves a gap of 0.02 so that neighbours
// do not touch.
constexpr float kEdge = 0.18f;

// Builds breakable objects out of plain boxes and notes each break that OnPartBreak reports, with
// the frame it came in. Tests that break pieces by hand first let one frame pass, so that the
// object and its pieces have started.
class BreakableObjectTest : public testing_physics::PhysicsTest {
protected:
    BreakableObjectTest() {
        RegisterMaterials();
        engine::Physics::SetGravity(Vector3(0, -4.905f, 0));
    }

    // An object whose pieces are boxes at the given positions (relative to the object at `at`).
    Ref<BreakableObject> MakeObject(const std::vector<Vector3>& positions, Vector3 at = Vector3(0)) {
        // The object component is added while the root has no children yet; the pieces come under
        // it afterwards. On each piece BreakablePart goes last, when the body, the collider and
        // the renderer it works with are already there.
        auto root = GameObject::Create("Object");
        root->transform().SetPosition(at);
        auto object = root->AddComponent<BreakableObject>();
        for (size_t i = 0; i < positions.size(); ++i) {
            auto go = GameObject::Create("Part " + std::to_string(i), root->transform());
            go->tag = "BreakablePart";
            go->transform().SetLocalPosition(positions[i]);
            auto body = go->AddComponent<engine::Rigidbody>();
            // Kinematic and without gravity, the pieces hang where they were put until a break
            // turns both settings round.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            go->AddComponent<engine::BoxCollider>()->size = Vector3(kEdge);
            auto material = std::make_shared<engine::Material>("Lit");
            material->SetColor("_Color", engine::Color(0.5f, 0.3f, 0.1f, 1));
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            pieces.push_back(go->AddComponent<BreakablePart>());
        }
        // The frame number is stored along with the name, so that a test can check when a piece
        // broke as well as whether it did.
        object->OnPartBreak.Add([this](Ref<BreakablePart> p) {
            reports.push_back({p->gameObject().name, engine::Time::frameCount()});
        });
        return object;
    }

    // Keeps the order of the reports and any repeats, so comparing with a list also catches a
    // piece reported twice.
    std::vector<std::string> Reported() const {
        std::vector<std::string> names;
        for (const auto& r : reports) names.push_back(r.first);
        return names;
    }

    std::vector<Ref<BreakablePart>> pieces;
    std::vector<std::pair<std::string, int>> reports;  // name, frame
};

// A row of pieces along x, 0.2 apart at the height of an object's middle.
std::vector<Vector3> Row(int count) {
    // count / 2 is a whole-number division: five pieces stand at -0.4, -0.2, 0, 0.2 and 0.4, and a
    // single one at 0. An even count is off centre: four run from -0.4 to 0.2.
    std::vector<Vector3> row;
    for (int i = 0; i < count; ++i) row.push_back(Vector3(0.2f * float(i - count / 2), 0.5f, 0));
    return row;
}

// With an edge of 0.18 the middle piece spans x = -0.09 to 0.09 and its right neighbour 0.11 to
// 0.29, so the sphere meets both. The left neighbour ends at -0.11, short of the sphere's -0.05.
TEST_F(BreakableObjectTest, AHitAreaBreaksExactlyThePiecesItMeetsOneFrameAfterTheTapReportingEachOnce) {
    auto object = MakeObject(Row(5));  // x = -0.4 .. 0.4
    Ref<GameObject> area;
    // The hit area is made from inside the update of frame 3, as a tap in the game would do it,
    // and not between two frames. That makes the frame counts below exact: 3 for the tap, 4 for
    // the breaks, 5 for the end of the area.
    auto tap = GameObject::Create("Tap")->AddComponent<testing_physics::OnUpdate>();
    tap->frame = 3;
    tap->action = [&area] {
        area = GameObject::Create("HitArea");
        area->transform().SetPosition(Vector3(0.05f, 0.5f, 0));
        auto trigger = area->AddComponent<engine::SphereCollider>();
        trigger->radius = 0.1f;  // reaches x = -0.05 .. 0.15: the middle piece and its right neighbour
        trigger->isTrigger = true;
        area->AddComponent<HitArea>();
    };
    Frame(3);
    ASSERT_TRUE(area);
    EXPECT_TRUE(reports.empty()) << "the tap's frame breaks nothing";
    Frame(1);
    EXPECT_EQ(Reported(), (testing_physics::Lines{"Part 2", "Part 3"}));
    for (const auto& r : reports) EXPECT_EQ(r.second, 4);
    // Broken pieces stay in the object's list, so its size says nothing about how many still
    // stand.
    EXPECT_EQ(object->parts.size(), 5u);
    for (int i : {0, 1, 4}) EXPECT_FALSE(pieces[size_t(i)]->broken());
    EXPECT_FALSE(pieces[2]->rigidbody->isKinematic());
    EXPECT_TRUE(pieces[2]->rigidbody->useGravity());
    EXPECT_TRUE(area) << "it lives through the physics of two frames";
    Frame(1);
    EXPECT_FALSE(area) << "gone at the end of the second";
    EXPECT_EQ(reports.size(), 2u) << "each piece reported once";
}

TEST_F(BreakableObjectTest, AHitAreaLeavesAGemsPiecesToTheGem) {
    MakeObject(Row(5));
    // The sphere is the one that breaks pieces 2 and 3 in the test above. Only the tag differs, so
    // the tag alone must be what spares piece 2.
    pieces[2]->gameObject().tag = "Treasure";  // a piece of a Fragile level's gem, inside the object
    auto tap = GameObject::Create("Tap")->AddComponent<testing_physics::OnUpdate>();
    tap->frame = 2;
    tap->action = [] {
        auto area = GameObject::Create("HitArea");
        area->transform().SetPosition(Vector3(0.05f, 0.5f, 0));
        auto trigger = area->AddComponent<engine::SphereCollider>();
        trigger->radius = 0.1f;
        trigger->isTrigger = true;
        area->AddComponent<HitArea>();
    };
    Frame(4);
    EXPECT_EQ(Reported(), (testing_physics::Lines{"Part 3"}));
    EXPECT_FALSE(pieces[2]->broken()) << "only the gem's shattering breaks its pieces";
}

TEST_F(BreakableObjectTest, ABreakPushesAwayFromTheVerticalAxisAgainOnEveryHitButReportsOnce) {
    struct Case {
        Vector3 position;
        Vector3 push;
    };
    const std::vector<Case> cases = {
        {Vector3(0.3f, 0.5f, 0.4f), Vector3(0.6f, 0, 0.8f)},
        {Vector3(-0.2f, 0.1f, 0), Vector3(-1, 0, 0)},
        {Vector3(0, 0.7f, 0), Vector3(0)},  // on the axis: gravity only
    };
    std::vector<Vector3> positions;
    for (const Case& c : cases) positions.push_back(c.position);
    MakeObject(positions);
    Frame(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        pieces[i]->Break();
        // Read without a frame in between, so the break has to set the velocity at once, and
        // gravity has not yet added anything to y.
        const Vector3 v = pieces[i]->rigidbody->velocity();
        EXPECT_NEAR(glm::length(v - cases[i].push), 0, 1e-5f) << i;
    }
    Frame(10);
    for (size_t i = 0; i < cases.size(); ++i) {
        pieces[i]->Break();  // struck again while falling
        const Vector3 v = pieces[i]->rigidbody->velocity();
        // Only x and z are compared, because y now holds the speed of the fall. The value equals
        // the first push, so a new hit replaces the sideways speed; adding to it would give 1.2
        // for the first piece instead of 0.6.
        EXPECT_NEAR(v.x, cases[i].push.x, 1e-5f) << i;
        EXPECT_NEAR(v.z, cases[i].push.z, 1e-5f) << i;
    }
    EXPECT_EQ(reports.size(), cases.size());
}

// The object stands away from the world's origin to show that the throw starts from the object's
// own position. Unlike a single break, height counts here: the first piece, straight above the
// centre, flies up at (0, 2, 0), and the third gets about (0, 0.894, -1.789).
TEST_F(BreakableObjectTest, AnExplosionThrowsEveryPieceFromTheCentreAndReportsOnlyUnbrokenOnes) {
    const Vector3 centre(1, 0, 2);
    auto object = MakeObject({Vector3(0, 0.5f, 0), Vector3(0.3f, 0.5f, 0), Vector3(0, 0.2f, -0.4f)}, centre);
    Frame(1);
    pieces[1]->Break();
    // Drops the report of the piece broken by hand, so that the list holds only what the explosion
    // reports.
    reports.clear();
    // A fixed seed makes the random part of the explosion the same on every run.
    engine::Random::InitState(5);
    object->Explode();
    EXPECT_EQ(Reported(), (testing_physics::Lines{"Part 0", "Part 2"}));
    for (const auto& p : pieces) {
        EXPECT_TRUE(p->broken());
        EXPECT_FALSE(p->rigidbody->isKinematic());
        const Vector3 expected = glm::normalize(p->transform().position() - centre) * 2.f;
        EXPECT_NEAR(glm::length(p->rigidbody->velocity() - expected), 0, 1e-5f) << p->gameObject().name;
    }
    // The spin is checked only after a frame, once physics has taken a step.
    Frame(1);
    for (const auto& p : pieces) EXPECT_GT(glm::length(p->rigidbody->angularVelocity()), 0) << "spun";

    reports.clear();
    object->Explode();
    EXPECT_TRUE(reports.empty()) << "all broken already: thrown again, nothing reported";
}

// The index starts at -1, before the first piece, and ends at the length of the chain, here 4,
// where chainPart is empty. Pieces broken beforehand are passed over, so the steps are 0, then 3,
// then 4.
TEST_F(BreakableObjectTest, TheChainSkipsBrokenPiecesAndEndsUsedUp) {
    auto object = MakeObject(Row(5));
    // The fifth piece is left out and never broken, so the chain can count as broken while the
    // object still has a standing piece.
    object->chainParts = {pieces[0], pieces[1], pieces[2], pieces[3]};
    Frame(1);
    EXPECT_EQ(object->chainPartIndex(), -1);
    EXPECT_FALSE(object->chainPart);
    pieces[1]->Break();
    pieces[2]->Break();
    object->SwitchToNextChainPart();
    EXPECT_EQ(object->chainPart, pieces[0]);
    EXPECT_TRUE(pieces[0]->blinking());
    object->SwitchToNextChainPart();
    // A switch also stops the blinking of the piece it leaves, so one chain piece blinks at a
    // time.
    EXPECT_FALSE(pieces[0]->blinking());
    EXPECT_EQ(object->chainPart, pieces[3]);
    EXPECT_EQ(object->chainPartIndex(), 3);
    EXPECT_FALSE(object->IsAllChainPartsBroken()) << "pieces 0 and 3 stand";
    object->SwitchToNextChainPart();
    EXPECT_FALSE(object->chainPart);
    EXPECT_EQ(object->chainPartIndex(), 4);
    object->SwitchToNextChainPart();
    EXPECT_EQ(object->chainPartIndex(), 4) << "used up stays used up";
    pieces[0]->Break();
    pieces[3]->Break();
    EXPECT_TRUE(object->IsAllChainPartsBroken());
    object->chainParts.clear();
    EXPECT_TRUE(object->IsAllChainPartsBroken()) << "an empty chain";
}

TEST_F(BreakableObjectTest, BlinkingSwingsTheColourAndResumesFromWhereItStopped) {
    MakeObject(Row(1));
    Frame(1);
    auto renderer = pieces[0]->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    // Held to compare by identity later: stopping must bring back this very material, not one that
    // merely looks the same.
    const auto own = renderer->sharedMaterial();
    pieces[0]->StartBlink();
    EXPECT_EQ(renderer->sharedMaterial()->Shader(), "Blinking");
    EXPECT_NE(renderer->sharedMaterial(), engine::Resources::Load<engine::Material>(kBlinkingMaterialPath))
        << "the piece blinks on its own copy";
    Frame(9);  // 0.15 s of 0.3: half way
    // The exact middle would be 0.5; the wide band leaves room for a frame more or less and for
    // the shape of the swing.
    const float half = pieces[0]->blinkFactor();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    const engine::Color violet = MyUtils::HexToColor(BreakablePart::kBlinkColor);
    EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Color"),
              engine::Color::Lerp({1, 1, 1, 1}, violet, half));

    pieces[0]->StopBlink();
    EXPECT_EQ(renderer->sharedMaterial(), own) << "its own material is back";
    Frame(5);
    EXPECT_EQ(pieces[0]->blinkFactor(), half) << "kept while stopped";
    pieces[0]->StartBlink();
    Frame(1);
    EXPECT_GT(pieces[0]->blinkFactor(), half) << "goes on towards violet from where it stood";
    // Twenty frames are about 0.33 s, longer than the 0.3 s of one swing. Starting just past half
    // way, the factor reaches 1 and turns back, so a value below 1 here means it did not stop at
    // violet.
    Frame(20);  // past violet and on its way back
    EXPECT_LT(pieces[0]->blinkFactor(), 1.f);
    EXPECT_TRUE(pieces[0]->blinking());

    // The piece already wears its blinking copy at this point. If the second start saved the
    // current material again, the break would put back that copy instead of the piece's own.
    pieces[0]->StartBlink();  // twice without a stop: the own material is still the one put back
    pieces[0]->Break();
    EXPECT_FALSE(pieces[0]->blinking());
    EXPECT_EQ(renderer->sharedMaterial(), own);
}

TEST_F(BreakableObjectTest, EachGroundTakesTheLevelsColoursAndTheNextQuarterTurn) {
    LevelProfile level;
    level.info.backColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
    level.info.rimColor = engine::Color(0.9f, 0.8f, 0.7f, 1);
    // The static pointer refers to a local variable, so it is cleared below, as soon as the
    // grounds have read the colours and before the level goes out of scope.
    Profile::currentLevel = &level;
    // Both grounds use this one material, so the colours can be read back from it whichever ground
    // wrote them.
    auto shared = std::make_shared<engine::Material>("Ground");
    std::vector<Ref<GameObject>> grounds;
    for (int i = 0; i < 2; ++i) {
        auto go = GameObject::Create("Ground");
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
        go->AddComponent<brittle::Ground>();
        grounds.push_back(go);
    }
    // 4001 % 4 = 1 makes the first turn 90 degrees and the second 180. Turning by 4001 * 90 =
    // 360090 degrees directly would be too coarse in a float, whose steps at that many radians are
    // about 0.0005, for the tolerance of 1e-6 below.
    Ground::index = 4001;  // a long session: the turn stays an exact quarter however many levels were played
    // Read before the frame, because each ground takes one number as it starts and moves the index
    // on: from 4001 to 4003 here.
    const int32_t first = Ground::index;
    Frame(1);
    Profile::currentLevel = nullptr;
    EXPECT_EQ(Ground::index, first + 2);
    for (int i = 0; i < 2; ++i) {
        const Vector3 forward = grounds[size_t(i)]->transform().forward();
        const float turn = float((first + i) % 4) * 90.f;
        // A turn about y takes forward from +z towards +x, so 90 degrees gives (1, 0, 0) and 180
        // gives (0, 0, -1).
        const Vector3 expected(std::sin(glm::radians(turn)), 0, std::cos(glm::radians(turn)));
        EXPECT_NEAR(glm::length(forward - expected), 0, 1e-6f) << i;
    }
    // The level's back colour goes into two properties, the ground's colour and its mask colour,
    // and the two must stay equal.
    EXPECT_EQ(shared->GetColor("_Color"), level.info.backColor);
    EXPECT_EQ(shared->GetColor("_MaskColor"), level.info.backColor);
    EXPECT_EQ(shared->GetColor("_RimColor"), level.info.rimColor);
}

}  // namespace
}  // namespace brittle
