// The finds' templates: every hammer, treasure and gem of the catalogue builds and instantiates with the
// components the level needs; the rim colour of the level; the hit and win effects end by themselves;
// the shattering gem and the TreasureModel that drives it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/layouts/FindTemplates.h"
#include "content/layouts/LevelTemplates.h"
#include "content/layouts/Scenes.h"
#include "content/materials/Materials.h"
#include "content/models/ObjectModel.h"
#include "game/core/ContentCheck.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/HammerModel.h"
#include "game/level/RimColorizer.h"
#include "game/level/TreasureModel.h"
#include "game/profile/Profile.h"
#include "platform/engine/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace brittle {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Gives each test its own engine with physics, the registered materials and templates, and a
// current level whose rim colour is known. Profile::currentLevel is a global pointing into this
// fixture, so the destructor clears it before the level member goes away.
class FindTemplatesTest : public testing::Test {
protected:
    FindTemplatesTest() {
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        RegisterMaterials();
        RegisterLevelTemplates();
        RegisterFindTemplates();
        engine::Physics::SetGravity(Vector3(0, -4.905f, 0));
        // Three different channel values, so a swapped channel or a plain grey cannot pass for the
        // level's rim.
        level.info.rimColor = engine::Color(0.2f, 0.4f, 0.6f, 1);
        Profile::currentLevel = &level;
    }
    ~FindTemplatesTest() override { Profile::currentLevel = nullptr; }

    // Every shown renderer below root has the level's rim once the copy has started.
    static void ExpectRimOfLevel(const Ref<GameObject>& root, const engine::Color& rim) {
        for (const auto& renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // A failed ASSERT leaves this helper but not the test that called it, so the caller
            // carries on with its own checks.
            ASSERT_TRUE(renderer->sharedMaterial()) << renderer->gameObject().name;
            EXPECT_EQ(renderer->sharedMaterial()->GetColor("_RimColor"), rim) << renderer->gameObject().name;
        }
    }

    engine::Engine engine;
    LevelProfile level;
};

// One template path with the kind that selects which checks the parameterized test runs on it.
struct FindCase {
    std::string path;
    enum Kind { Hammer, Treasure, Gem, GemParts } kind;
};

// Each gem id yields two cases, the plain gem and the one with parts, so two hammers, three
// treasures and four gems would give 2 + 3 + 8 = 13 cases. GoogleTest calls this while registering
// tests, before a fixture exists, so it uses the id lists and path functions and not the
// registered templates.
std::vector<FindCase> EveryFind() {
    std::vector<FindCase> cases;
    for (const std::string& id : HammerModelIds())
        cases.push_back({HammerTemplatePath(id), FindCase::Hammer});
    for (const std::string& id : TreasureModelIds())
        cases.push_back({TreasureTemplatePath(id), FindCase::Treasure});
    for (const std::string& id : GemModelIds()) {
        cases.push_back({GemTemplatePath(id), FindCase::Gem});
        cases.push_back({GemPartsTemplatePath(id), FindCase::GemParts});
    }
    return cases;
}

class EveryFindTemplate : public FindTemplatesTest, public testing::WithParamInterface<FindCase> {};

// Checks what the finds share first, then narrows by kind: hammers return after their hit effect,
// plain treasures and gems after the shared TreasureModel checks, and gems with parts go on to
// their pieces.
TEST_P(EveryFindTemplate, InstantiatesWithWhatTheLevelNeedsAndTakesTheLevelsRim) {
    const FindCase& c = GetParam();
    Ref<GameObject> source = engine::Resources::Load(c.path);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isTemplate());
    auto copy = engine::Instantiate(source);
    ASSERT_TRUE(copy);
    // The rim is applied when the copy starts, so a frame has to run before the colours are read.
    engine.RunFrames(1);
    EXPECT_FALSE(copy->GetComponentsInChildren<RimColorizer>(true).empty());
    ExpectRimOfLevel(copy, level.info.rimColor);

    if (c.kind == FindCase::Hammer) {
        auto model = copy->GetComponent<HammerModel>();
        ASSERT_TRUE(model);
        ASSERT_TRUE(model->hitFX);
        EXPECT_TRUE(model->hitFX->isTemplate()) << "hitFX is a template the hammer instantiates";
        EXPECT_TRUE(model->hitFX->GetComponent<engine::ParticleEffect>());
        EXPECT_TRUE(copy->GetComponentsInChildren<engine::Collider>(true).empty()) << "taps pass through";
        return;
    }
    auto model = copy->GetComponent<TreasureModel>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->winFX && model->winFX->isTemplate());
    ASSERT_TRUE(model->fullObject);
    EXPECT_TRUE(model->fullObject->transform().IsChildOf(copy->transform()));
    EXPECT_FALSE(model->fullObject->GetComponentsInChildren<engine::MeshRenderer>().empty());
    EXPECT_FALSE(model->broken);
    // Treasures and plain gems have no pieces, and TreasureModel::Explode must cope with the empty
    // partsObject.
    if (c.kind != FindCase::GemParts) {
        EXPECT_FALSE(model->partsObject);
        EXPECT_TRUE(copy->GetComponentsInChildren<engine::Collider>(true).empty()) << "taps pass through";
        return;
    }
    ASSERT_TRUE(model->partsObject);
    ASSERT_TRUE(model->breakableObject);
    // The breakable component must sit on the parts object itself, not on a child or on the gem's
    // root; comparing ids shows it is the same object.
    EXPECT_EQ(model->breakableObject->gameObject().id(), model->partsObject->id());
    const auto pieces = model->partsObject->GetComponentsInChildren<BreakablePart>();
    EXPECT_GE(pieces.size(), 8u);
    // The pieces found in the hierarchy are the reference for two separate lists: the parts that
    // Explode blows apart and the renderers it switches on. A piece left out of either list shows
    // up as a count mismatch.
    EXPECT_EQ(model->breakableObject->parts.size(), pieces.size());
    EXPECT_EQ(model->partsRenderers.size(), pieces.size());
    for (const auto& piece : pieces) {
        GameObject& go = piece->gameObject();
        EXPECT_EQ(go.tag, "Treasure") << go.name;
        auto collider = go.GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider) << go.name;
        EXPECT_TRUE(collider->hasConvexHull()) << go.name;
        EXPECT_FALSE(collider->isTrigger);
        ASSERT_TRUE(go.GetComponent<engine::Rigidbody>());
        // Kinematic bodies are not moved by gravity or forces, so the pieces keep the gem's shape
        // until Explode releases them.
        EXPECT_TRUE(go.GetComponent<engine::Rigidbody>()->isKinematic()) << "the pieces wait in place";
        EXPECT_FALSE(go.GetComponent<engine::MeshRenderer>()->enabled()) << "unseen until the gem shatters";
    }
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so a path such as a/b-1
// becomes a_b_1. Names must also be unique, so two paths must not differ in punctuation alone. The
// cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryFindTemplate, testing::ValuesIn(EveryFind()), [](const auto& info) {
    std::string name = info.param.path;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(FindTemplates, EveryShippedLevelHasItsTemplates) {
    engine::Engine engine;
    RegisterContent();
    // The checker gets two callbacks: the first returns a resource's JSON text from the source
    // tree, or nullopt when the file does not open, and the second tells whether a template is
    // registered for a path.
    const auto problems = CheckLevelTemplates(
        [](std::string_view name) -> std::optional<std::string> {
            std::ifstream in(std::string(BRITTLE_SOURCE_DIR "/content/resources/") + std::string(name) +
                             ".json");
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        },
        [](std::string_view path) { return engine::Resources::HasTemplate(path); });
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(FindTemplatesTest, AStruckShatteringGemIsWhatAFragileTapMeets) {
    auto gem = engine::Resources::Instantiate(GemPartsTemplatePath("Diamond_1"));
    ASSERT_TRUE(gem);
    gem->transform().SetPosition(Vector3(0, 0.5f, 0));
    engine.RunFrames(2);
    // The ray starts at z = -2 and runs 3 units along +z to z = 1, passing through the gem's
    // position at z = 0. The pieces' renderers are off at this point, so the hits depend on
    // colliders alone.
    const auto hits = engine::Physics::RaycastAll(Vector3(0, 0.5f, -2), Vector3(0, 0, 1), 3.0f);
    // Without this check, an empty result would let the loop below pass without testing anything.
    ASSERT_FALSE(hits.empty()) << "the hidden pieces stop the ray";
    for (const auto& hit : hits) EXPECT_TRUE(hit.collider->CompareTag("Treasure"));
}

// Explode without parts only marks the model; with parts it hides the whole gem, shows the pieces and
// blows them apart from the gem's centre.
TEST_F(FindTemplatesTest, ExplodeMarksAPlainFindAndShattersAGemWithParts) {
    auto coin = engine::Resources::Instantiate(TreasureTemplatePath("GoldCoin"));
    ASSERT_TRUE(coin);
    engine.RunFrames(1);
    auto plain = coin->GetComponent<TreasureModel>();
    ASSERT_TRUE(plain);
    plain->Explode();
    EXPECT_TRUE(plain->broken);
    EXPECT_TRUE(plain->fullObject->activeSelf()) << "a treasure without pieces stays whole";

    auto gemObject = engine::Resources::Instantiate(GemPartsTemplatePath("Ruby_1"));
    ASSERT_TRUE(gemObject);
    gemObject->transform().SetPosition(Vector3(0, 0.5f, 0));
    engine.RunFrames(1);
    auto gem = gemObject->GetComponent<TreasureModel>();
    ASSERT_TRUE(gem);
    int reported = 0;
    // The listener is added before the blow, and the count is compared with no frame run in
    // between, so the breaks must be reported inside the Explode call itself.
    gem->breakableObject->OnPartBreak.Add([&](Ref<BreakablePart>) { ++reported; });
    gem->Explode();
    EXPECT_TRUE(gem->broken);
    EXPECT_FALSE(gem->fullObject->activeSelf());
    for (const auto& renderer : gem->partsRenderers) EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(reported, int(gem->breakableObject->parts.size()));
    // Positions are taken after Explode but before the next frame, so the distance measured below
    // comes from the simulation moving the released bodies.
    std::vector<Vector3> before;
    for (const auto& part : gem->breakableObject->parts) before.push_back(part->transform().position());
    engine.RunFrames(10);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& part = gem->breakableObject->parts[i];
        EXPECT_FALSE(part->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_GT(glm::length(part->transform().position() - before[i]), 0.05f) << "piece " << i << " flies";
    }
    gem->Explode();  // a second blow keeps it broken and reports nothing again
    EXPECT_TRUE(gem->broken);
    EXPECT_EQ(reported, int(gem->breakableObject->parts.size()));
}

TEST_F(FindTemplatesTest, ARimColorizerWithoutALevelLeavesTheColour) {
    // Undoes the fixture's setup before the copy starts, so the colorizer finds no level to take a
    // colour from.
    Profile::currentLevel = nullptr;
    auto ring = engine::Resources::Instantiate(TreasureTemplatePath("Ring"));
    ASSERT_TRUE(ring);
    const auto material = ring->GetComponentsInChildren<engine::MeshRenderer>().front()->sharedMaterial();
    ASSERT_TRUE(material);
    // Read before the first frame, while the colorizer has not yet started, so this is the
    // template's own colour.
    const engine::Color before = material->GetColor("_RimColor");
    engine.RunFrames(1);
    EXPECT_EQ(material->GetColor("_RimColor"), before);
}

TEST_F(FindTemplatesTest, TheHitAndWinEffectsRemoveThemselvesWhenDone) {
    auto hammer = engine::Resources::Load(HammerTemplatePath("IronHammer"));
    ASSERT_TRUE(hammer);
    // The hammer's template is loaded but never instantiated; its hit effect is copied directly,
    // which leaves the effect to end without a hammer around it.
    auto hit = engine::Instantiate(hammer->GetComponent<HammerModel>()->hitFX, Vector3(0, 0.5f, 0),
                                   engine::Quaternion(1, 0, 0, 0));
    auto win = engine::Resources::Instantiate(kWinFXPath);
    ASSERT_TRUE(hit && win);
    engine.RunFrames(2);
    EXPECT_GT(hit->GetComponent<engine::ParticleEffect>()->particleCount(), 0);
    EXPECT_GT(win->GetComponent<engine::ParticleEffect>()->particleCount(), 0);
    engine.RunFrames(60);  // 1 s
    // Both handles were valid above; a Ref turns false once its object is destroyed, which is how
    // removal is seen here.
    EXPECT_FALSE(hit) << "the hit mark is gone within a second";
    EXPECT_TRUE(win) << "the win still glitters";
    // Brings the total to 2 + 60 + 180 = 242 frames, about four seconds, by which time the win
    // effect must be gone too.
    engine.RunFrames(180);
    EXPECT_FALSE(win);
}

}  // namespace
}  // namespace brittle
