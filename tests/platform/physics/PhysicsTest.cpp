// The Physics calls: gravity, and ray casts as the level's tap handling uses them.

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using namespace testing_physics;

namespace {

// Keeps the order and any repeats of the hits, so comparing against a list of names checks the
// sorting as well as the set.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
    return out;
}

TEST_F(PhysicsTest, GravityDefaultsToEarthsAndCanBeSet) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({0, -4.905f, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, -4.905f, 0));
    // The new value is in the simulation's world at once, with no frame run in between.
    EXPECT_EQ(simulation().world().GetGravity(), Vector3(0, -4.905f, 0));
}

// A row of boxes along +z, one a trigger, one on the "Ignore Raycast" layer, two exactly in the same place.
class RaycastTest : public PhysicsTest {
protected:
    // Each box has edge 1, so its near face lies half a unit before its centre: 1.5 for Near, 3.5
    // for Trigger, 5.5 for both ties and 7.5 for Ignored. The distances expected in the tests
    // below come from these positions.
    RaycastTest() {
        Box("Near", {0, 0, 2}, 1, Kind::Kinematic)->tag = "BreakablePart";
        Box("Trigger", {0, 0, 4}, 1, Kind::Static, true);
        Box("TieFirst", {0, 0, 6}, 1, Kind::Static);
        Box("TieSecond", {0, 0, 6}, 1, Kind::Static);
        Box("Ignored", {0, 0, 8}, 1, Kind::Static)->SetLayer(2);
        // Runs a frame so that the boxes are in the physics world before a test casts its first
        // ray.
        Frame();
    }
};

TEST_F(RaycastTest, HitsComeNearestFirstWithPointNormalAndTag) {
    auto hits = Physics::RaycastAll(Ray{Vector3(0.f), Vector3(0, 0, 1)}, 20.f);
    // Ignored is within the 20 units but missing, because the default mask leaves its layer out.
    EXPECT_EQ(Names(hits), (Lines{"Near", "Trigger", "TieFirst", "TieSecond"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_TRUE(hits[0].collider->CompareTag("BreakablePart"));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(hits[0].point, Vector3(0, 0, 1.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hits[0].normal, Vector3(0, 0, -1)), 0, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
    // The two distances are exactly equal, so distance alone cannot order this pair; the names
    // above expect them in the order they were created.
    EXPECT_EQ(hits[2].distance, hits[3].distance);
}

// Each row passes its own distance, mask and trigger rule. UseGlobal follows the global switch,
// while Collide and Ignore override it, which is why those two rows set the switch the opposite
// way. The short ray of 3 reaches Near at 1.5 but not Trigger at 3.5.
TEST_F(RaycastTest, DistanceLayersAndTriggersFilterTheHits) {
    const Vector3 o(0.f), z(0, 0, 1);
    struct Case {
        const char* what;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        Lines names;
    } cases[] = {
        {"short ray",
         3.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"Near"}},
        {"every layer",
         20.f,
         LayerMask::kEverything,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"Near", "Trigger", "TieFirst", "TieSecond", "Ignored"}},
        {"triggers off globally",
         20.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         false,
         {"Near", "TieFirst", "TieSecond"}},
        {"query asks for triggers",
         20.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::Collide,
         false,
         {"Near", "Trigger", "TieFirst", "TieSecond"}},
        {"query ignores triggers",
         20.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         true,
         {"Near", "TieFirst", "TieSecond"}},
        {"only layer 2", 20.f, 1u << 2, QueryTriggerInteraction::UseGlobal, true, {"Ignored"}},
    };
    for (const Case& c : cases) {
        // Set anew for each row, since the switch would otherwise keep the value of the row
        // before.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        EXPECT_EQ(Names(Physics::RaycastAll(o, z, c.maxDistance, c.mask, c.triggers)), c.names) << c.what;
    }
}

// A ray that starts inside a collider hits it first, at distance 0 and at the origin (the level rejects
// such taps); a zero direction hits nothing; a disabled collider is gone from the next query on.
TEST_F(RaycastTest, RayFromInsideHitsAtDistanceZero) {
    // The origin is the centre of Near and the direction has length 3. Trigger's face is 3.5 - 2 =
    // 1.5 away, and the check below expects that distance in world units, not the 0.5 it would be
    // in multiples of the direction.
    auto hits = Physics::RaycastAll(Vector3(0, 0, 2), Vector3(0, 0, 3), 20.f);
    EXPECT_EQ(Names(hits), (Lines{"Near", "Trigger", "TieFirst", "TieSecond"}));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 2));
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f) << "direction need not be unit length";

    EXPECT_TRUE(Physics::RaycastAll(Vector3(0.f), Vector3(0.f), 20.f).empty());

    // Relies on the search returning Near, the first object the fixture creates. Putting another
    // object ahead of it there could disable the wrong collider.
    FindObjectOfType<GameObject>()->GetComponent<BoxCollider>()->SetEnabled(false);  // "Near"
    // No frame runs after the disabling, so the query itself must already leave Near out. The
    // length of 5 takes in Trigger at 3.5 and stops short of the ties at 5.5.
    EXPECT_EQ(Names(Physics::RaycastAll(Vector3(0.f), Vector3(0, 0, 1), 5.f)), (Lines{"Trigger"}));
}

// The warning is given once per engine: every engine's first call warns, whatever ran before it.
TEST(PhysicsWithoutSimulation, HitsNothingAndWarnsOncePerEngine) {
    std::vector<std::string> warnings;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("engine " + std::to_string(run + 1));
        warnings.clear();
        // Lives for one pass of the loop, so the second pass starts with a fresh engine that has
        // not warned yet.
        Engine engine;
        GameObject::Create("Box")->AddComponent<BoxCollider>();
        engine.RunFrames(1);
        EXPECT_TRUE(Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0)).empty());
        Physics::SetGravity({0, -1, 0});
        Physics::SetQueriesHitTriggers(false);
        // Gravity was just set to -1 and still reads as the default: without a simulation the
        // setters change nothing and the getters give defaults.
        EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0)) << "nothing to set";
        EXPECT_TRUE(Physics::queriesHitTriggers());
        // Several physics calls were made, yet one warning is expected, and it names RaycastAll
        // because that call came first.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Physics.RaycastAll"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("no physics simulation"), std::string::npos) << warnings[0];
    }
    // The capture refers to the local list of warnings, so it is taken off before that list goes
    // out of scope.
    Log::SetCapture({});
}

}  // namespace
