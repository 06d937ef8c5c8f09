// The templates of level play built from the models: every object's pieces as the level's tap handling and
// physics need them, the bomb, the hit area, the ground; how many taps an object takes; and the faults a
// template can have.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/layouts/LevelTemplates.h"
#include "content/layouts/Stage.h"
#include "content/materials/Materials.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Ground.h"
#include "game/level/HitArea.h"
#include "game/level/LevelRimColor.h"
#include "game/profile/Profile.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace brittle {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Each test gets its own engine with real physics, on which the constructor registers the
// materials and then the level templates, so a test can load a template by path and step it frame
// by frame. The parameterised tests compare a template with its model index by index, then knock
// the support from under a live copy's highest piece. The others tap objects to pieces, set off
// the bomb, cast a ray through the hit area, blow an object apart over the ground and load
// templates that must fail. The current level is static state outside the engine, so the fixture
// has to clear it.
class LevelTemplatesTest : public testing::Test {
protected:
    LevelTemplatesTest() {
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        RegisterMaterials();
        RegisterLevelTemplates();
        engine::Physics::SetGravity(Vector3(0, -4.905f, 0));
    }
    // One test points this static at a level on its own stack. The destructor body runs before the
    // engine member is destroyed, so neither the teardown of the objects nor the next test finds
    // the old pointer.
    ~LevelTemplatesTest() override { Profile::currentLevel = nullptr; }

    // Gives the component on a live copy, not on the template, and an empty reference when nothing
    // could be instantiated. Callers that dereference the result at once therefore need a
    // registered id.
    Ref<BreakableObject> Place(const std::string& id) {
        auto go = engine::Resources::Instantiate(std::string(kObjectsPath) + id);
        return go ? go->GetComponent<BreakableObject>() : Ref<BreakableObject>();
    }

    engine::Engine engine;
};

class EveryObjectTemplate : public LevelTemplatesTest, public testing::WithParamInterface<std::string> {};

// Looks first at the template itself and only then at a live copy. The piece at index i is checked
// against model.pieces[i], so the template must keep its pieces in the model's order.
TEST_P(EveryObjectTemplate, HasLoosePiecesTheLevelCanStrikeAndBreak) {
    const ObjectModel& model = GetObjectModel(GetParam());
    Ref<GameObject> source = engine::Resources::Load(std::string(kObjectsPath) + GetParam());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isTemplate());
    auto object = source->GetComponent<BreakableObject>();
    ASSERT_TRUE(object);
    EXPECT_TRUE(source->GetComponent<LevelRimColor>());
    EXPECT_EQ(object->hitSound, model.hitSound);

    const auto pieces = source->GetComponentsInChildren<BreakablePart>(true);
    // An assertion that stops the test, because the loops below use one index for both lists.
    ASSERT_EQ(pieces.size(), model.pieces.size());
    EXPECT_GE(pieces.size(), 20u);
    EXPECT_LE(pieces.size(), 200u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject& go = pieces[i]->gameObject();
        SCOPED_TRACE(go.name);
        EXPECT_EQ(go.tag, "BreakablePart");
        auto collider = go.GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->hasConvexHull());
        EXPECT_FALSE(collider->isTrigger);
        auto body = go.GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        // Pieces start kinematic, so physics leaves them in place until they break; the next test
        // checks that breaking lifts this.
        EXPECT_TRUE(body->isKinematic());
        auto renderer = go.GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial());
        EXPECT_EQ(renderer->sharedMaterial()->Shader(), "Lit");
        EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Color"), model.pieces[i].color);
        // Only the presence of the rim colour is checked, as its value comes from the current
        // level and not from the model.
        EXPECT_TRUE(renderer->sharedMaterial()->HasColor("_RimColor"));
        EXPECT_EQ(go.transform().localPosition(), model.pieces[i].position);
    }

    ASSERT_EQ(object->chainParts.size(), model.chainParts.size());
    ASSERT_GE(object->chainParts.size(), 4u);
    // The model names chain parts by index and the template by reference: an entry of 7 in the
    // model must have become a reference to pieces[7], in the same order.
    for (size_t i = 0; i < model.chainParts.size(); ++i)
        EXPECT_EQ(object->chainParts[i], pieces[size_t(model.chainParts[i])]);
    ASSERT_TRUE(object->treasurePoint && object->bombPoint);
    EXPECT_EQ(object->treasurePoint->localPosition(), model.treasurePoint);
    EXPECT_EQ(object->bombPoint->localPosition(), model.bombPoint);

    // The contact graph as the model found it.
    EXPECT_TRUE(object->contactGraph);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->onGround, model.contacts.onGround[i]);
        // The neighbour lists must match in length before they are compared entry by entry, order
        // included.
        ASSERT_EQ(pieces[i]->neighbours.size(), model.contacts.neighbours[i].size());
        for (size_t k = 0; k < pieces[i]->neighbours.size(); ++k)
            EXPECT_EQ(pieces[i]->neighbours[k], pieces[size_t(model.contacts.neighbours[i][k])]);
    }

    // A live copy gathers every piece; its references point into the copy.
    auto live = Place(GetParam());
    // A frame runs before the live list is read, so the copy has had its start-up.
    engine.RunFrames(1);
    ASSERT_EQ(live->parts.size(), pieces.size());
    EXPECT_TRUE(live->chainParts.front()->transform().IsChildOf(live->transform()));
    EXPECT_TRUE(live->treasurePoint->IsChildOf(live->transform()));
    for (const auto& part : live->parts)
        for (const auto& neighbour : part->neighbours)
            EXPECT_TRUE(neighbour->transform().IsChildOf(live->transform()));
}

// The highest piece (a lid, a knob, a column's top, a loop) left alone when every piece it touches breaks:
// it falls and is reported broken; the pieces that still stand stay where they were.
TEST_P(EveryObjectTemplate, APieceLeftAloneFallsAndCountsAsBroken) {
    Ref<GameObject> ground = engine::Resources::Instantiate(kGroundPath);
    auto object = Place(GetParam());
    std::vector<std::string> reported;
    // Names are recorded as the breaks happen. The check for duplicates further down compares
    // these names, so it relies on the pieces of an object having different ones.
    object->OnPartBreak.Add(
        [&reported](Ref<BreakablePart> part) { reported.push_back(part->gameObject().name); });
    engine.RunFrames(2);
    Ref<BreakablePart> high = object->parts.front();
    for (const auto& part : object->parts)
        if (part->transform().position().y > high->transform().position().y) high = part;
    // A piece on the ground would keep its support, and one without neighbours would have nothing
    // to lose, so either would make the rest of the test meaningless.
    ASSERT_FALSE(high->onGround);
    ASSERT_FALSE(high->neighbours.empty());
    const Vector3 from = high->transform().position();
    // No frame runs between these breaks and the checks below, so the loss of support has to be
    // worked out within Break itself. A neighbour may already have come down with an earlier one
    // when its turn comes; it must still be reported once.
    for (const auto& part : high->neighbours) part->Break();
    EXPECT_TRUE(high->broken());
    EXPECT_FALSE(high->rigidbody->isKinematic());
    EXPECT_NE(std::find(reported.begin(), reported.end(), high->gameObject().name), reported.end());
    EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()).size(), reported.size()) << "once each";
    // Positions are taken before time moves on. The later comparison is exact, with no tolerance,
    // since a standing piece must not be moved at all.
    std::vector<std::pair<Ref<BreakablePart>, Vector3>> standing;
    for (const auto& part : object->parts)
        if (!part->broken()) standing.emplace_back(part, part->transform().position());
    EXPECT_FALSE(standing.empty());
    engine.RunFrames(25);
    // In 25 frames at 60 a second a free fall under this gravity covers about 0.43 (half of 4.905
    // times 0.417 squared), so 0.05 leaves room for a piece that rubs against others on its way.
    EXPECT_LT(high->transform().position().y, from.y - 0.05f) << high->gameObject().name << " hangs";
    for (const auto& [part, at] : standing) {
        EXPECT_FALSE(part->broken()) << part->gameObject().name;
        EXPECT_EQ(part->transform().position(), at) << part->gameObject().name;
    }
}

// The id serves directly as the test's name, so ids must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryObjectTemplate, testing::ValuesIn(ObjectModelIds()),
                         [](const auto& info) { return info.param; });

// Taps as a player makes them: at an unbroken piece, through the stage camera's ray, one every 20 frames
// (a third of a second) so the struck pieces fall out of the way. Returns the taps that broke every piece
// (or the cap when they did not).
int TapsToBreak(const Ref<BreakableObject>& object, const Ref<GameObject>& hitArea, engine::Engine& engine) {
    // Ends the loop for an object that cannot be broken up. The caller accepts at most 40 taps, so
    // a returned 200 fails there.
    const int cap = 200;
    int taps = 0;
    // Everything before this index is broken. It only moves forward and only tells when the object
    // is finished; the piece to tap is chosen separately.
    size_t next = 0;
    while (taps < cap) {
        const auto& parts = object->parts;
        while (next < parts.size() && parts[next]->broken()) ++next;
        if (next == parts.size()) break;
        // The piece nearest the camera among the unbroken ones is what a player sees and taps.
        Ref<BreakablePart> aim;
        float best = 1e9f;
        for (const auto& p : parts) {
            if (p->broken()) continue;
            const float d = glm::length(p->transform().position() - kCameraPosition);
            if (d < best) best = d, aim = p;
        }
        const Vector3 target = aim->transform().position();
        // The piece's own position serves as the strike point when the ray meets no piece.
        Vector3 point = target;
        for (const auto& hit : engine::Physics::RaycastAll(kCameraPosition, target - kCameraPosition, 3.0f)) {
            // The first tagged hit wins, even if it is a broken piece still in the way, since a
            // tap would land on that one too. Hits at distance 0 are passed over.
            if (hit.collider->CompareTag("BreakablePart") && hit.distance > 0) {
                point = hit.point;
                break;
            }
        }
        engine::Instantiate(hitArea, point, engine::Quaternion(1, 0, 0, 0));
        ++taps;
        engine.RunFrames(20);
    }
    return taps;
}

TEST_F(LevelTemplatesTest, ATypicalObjectTakesEightToTwentyTaps) {
    Ref<GameObject> hitArea = engine::Resources::Load(kHitAreaPath);
    ASSERT_TRUE(hitArea);
    Ref<GameObject> ground = engine::Resources::Instantiate(kGroundPath);
    std::vector<int> taps;
    std::string line;
    for (const std::string& id : ObjectModelIds()) {
        auto object = Place(id);
        engine.RunFrames(2);
        const int n = TapsToBreak(object, hitArea, engine);
        taps.push_back(n);
        line += id + "=" + std::to_string(n) + " ";
        // Removed at once, so that no ray or hit area of the next object's taps meets these
        // pieces.
        engine::DestroyImmediate(Ref<engine::Object>(Ref<GameObject>(object->gameObject())));
        engine.RunFrames(1);
    }
    std::vector<int> sorted = taps;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle values: for 6, 9, 12, 30 it is index
    // 2, so 12. The median holds the typical object to 8 to 20, while the wider range below allows
    // for small and large ones.
    const int median = sorted[sorted.size() / 2];
    EXPECT_GE(median, 8) << line;
    EXPECT_LE(median, 20) << line;
    for (int n : taps) {
        EXPECT_GE(n, 4) << line;
        EXPECT_LE(n, 40) << line;
    }
}

TEST_F(LevelTemplatesTest, TheBombIsTaggedAndLeavesItsExplosionStandingWhenItGoesOff) {
    Ref<GameObject> source = engine::Resources::Load(kBombPath);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->tag, "Bomb");
    EXPECT_TRUE(source->GetComponent<engine::SphereCollider>());
    auto bomb = engine::Resources::Instantiate(kBombPath)->GetComponent<Bomb>();
    ASSERT_TRUE(bomb);
    bomb->transform().SetPosition(Vector3(0.2f, 0.4f, 0));
    ASSERT_TRUE(bomb->explosionFX);
    EXPECT_FALSE(bomb->explosionFX->activeSelf()) << "the effect waits for the explosion";
    // Kept apart because the effect can no longer be reached through the bomb once that is
    // destroyed.
    auto fx = bomb->explosionFX;
    ASSERT_TRUE(fx->GetComponent<engine::ParticleEffect>());
    engine.RunFrames(1);
    bomb->Explode();
    engine.RunFrames(1);
    EXPECT_FALSE(bomb) << "the bomb is gone";
    ASSERT_TRUE(fx) << "its effect stays";
    EXPECT_TRUE(fx->activeInHierarchy());
    // The effect must have been detached, as a child would go with its parent, and must keep its
    // world position when that happens.
    EXPECT_FALSE(fx->transform().parent());
    EXPECT_EQ(fx->transform().position(), Vector3(0.2f, 0.4f, 0));
    EXPECT_GT(fx->GetComponent<engine::ParticleEffect>()->particleCount(), 0);
}

TEST_F(LevelTemplatesTest, TheHitAreaIsATriggerNoTapRayMeets) {
    Ref<GameObject> source = engine::Resources::Load(kHitAreaPath);
    ASSERT_TRUE(source);
    auto trigger = source->GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_FLOAT_EQ(trigger->radius, kHitAreaRadius);
    EXPECT_TRUE(source->GetComponent<HitArea>());
    engine::Instantiate(source, Vector3(0, 0.5f, 0), engine::Quaternion(1, 0, 0, 0));
    engine.RunFrames(1);
    // The ray runs from z = -2 to z = 1 straight through the trigger's centre at z = 0, so an
    // empty result means triggers are skipped, not missed.
    EXPECT_TRUE(engine::Physics::RaycastAll(Vector3(0, 0.5f, -2), Vector3(0, 0, 1), 3.0f).empty());
}

TEST_F(LevelTemplatesTest, PiecesOfTheLargestObjectLandOnTheGroundAndTheRimIsTheLevels) {
    LevelProfile level;
    level.info.rimColor = engine::Color(0.2f, 0.4f, 0.6f, 1);
    level.info.backColor = engine::Color(0.1f, 0.1f, 0.1f, 1);
    // Set before the ground and the object are created, since both take their rim colour from it.
    Profile::currentLevel = &level;
    auto ground = engine::Resources::Instantiate(kGroundPath);
    ASSERT_TRUE(ground);
    auto groundRenderer = ground->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(groundRenderer);
    EXPECT_EQ(groundRenderer->sharedMaterial(),
              engine::Resources::Load<engine::Material>(kGroundMaterialPath))
        << "the ground paints the shared material itself";
    std::string largest;
    size_t most = 0;
    // The strict comparison keeps the first of several equally large objects.
    for (const std::string& id : ObjectModelIds())
        if (GetObjectModel(id).pieces.size() > most) most = GetObjectModel(id).pieces.size(), largest = id;
    auto object = Place(largest);
    engine.RunFrames(1);
    EXPECT_EQ(groundRenderer->sharedMaterial()->GetColor("_RimColor"), level.info.rimColor);
    // The disc turns a quarter further at every level; the floor the pieces land on never turns, so the
    // same taps break the same way in every level.
    EXPECT_NEAR(std::abs(glm::dot(groundRenderer->transform().rotation(),
                                  engine::Euler(Vector3(0, float((Ground::index - 1) % 4) * 90.f, 0)))),
                1.0f, 1e-6f);
    EXPECT_EQ(ground->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(ground->GetComponent<engine::BoxCollider>());
    for (const auto& part : object->parts)
        EXPECT_EQ(part->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_RimColor"),
                  level.info.rimColor);
    object->Explode();
    engine.RunFrames(400);  // 6.7 s of game time
    int resting = 0;
    for (const auto& part : object->parts) {
        const Vector3 p = part->transform().position();
        EXPECT_GT(p.y, -0.05f) << part->gameObject().name << " fell through the ground";
        // Only the horizontal distance from the centre counts here; the height is covered by the
        // check above.
        if (std::hypot(p.x, p.z) < 2.9f) ++resting;
    }
    EXPECT_EQ(resting, int(object->parts.size())) << "every piece lands on the disc";
}

TEST_F(LevelTemplatesTest, AFlatPieceOrAnUnknownObjectIsAClearFault) {
    ObjectModel flat = GetObjectModel("Chest");
    flat.id = "FlatChest";
    // With all heights at zero the piece lies in one plane and has no volume to build a hull from.
    for (auto& p : flat.pieces[3].mesh.positions) p.y = 0;
    // The provider hands out a reference to the local model, which must therefore still exist when
    // the template is loaded below.
    RegisterObjectTemplate("FlatChest", [&flat]() -> const ObjectModel& { return flat; });
    std::vector<std::string> errors;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    std::string error;
    const int live = engine::ObjectDB::LiveCount();
    EXPECT_FALSE(LoadObjectTemplate("FlatChest", error));
    // Position 0 means the message begins with the object's path and the piece's index.
    EXPECT_EQ(error.find("Objects/FlatChest: piece 3"), 0u) << error;
    EXPECT_NE(error.find("mesh yields no convex hull"), std::string::npos) << error;
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(engine::ObjectDB::LiveCount(), live) << "nothing of it is left";

    // Emptied so that the checks below cannot be met by text from the first failure.
    error.clear();
    EXPECT_FALSE(LoadObjectTemplate("Teacup", error));
    EXPECT_NE(error.find("no object template \"Objects/Teacup\""), std::string::npos) << error;
    EXPECT_NE(error.find("PiggyBank"), std::string::npos) << "the message lists the objects there are";
    // The capture writes to a local vector, so it is taken off before that goes out of scope. The
    // checks in between do not end the test early, so this line is reached even when they fail.
    engine::Log::SetCapture(nullptr);
}

}  // namespace
}  // namespace brittle
