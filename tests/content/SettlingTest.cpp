// After an explosion the pieces come to rest and sleep, on every object of the catalogue: a pile that stays
// awake costs a phone its battery until the level changes. Deterministic and headless (the run of
// SettlingObject.h); how fast they settle is measured by bench/content/SettleBench.cpp.

#include <gtest/gtest.h>

#include "content/SettlingObject.h"
#include "content/models/ObjectModel.h"
#include "platform/physics/PhysicsWorld.h"

namespace brittle::test {
namespace {

TEST(SettlingTest, NineTenthsOfThePiecesSleepWithinFiveSecondsOfAnExplosionOnEveryObject) {
    for (const std::string& id : ObjectModelIds()) {
        SettlingObject object(id);
        ASSERT_TRUE(object.ok()) << id;
        EXPECT_EQ(object.Asleep(), 0u) << id << ": pieces asleep right after the blow";
        size_t asleep = 0;
        for (int frame = 0; frame < int(5.0 / kSettleFrame); ++frame) asleep = object.Frame();
        EXPECT_GE(double(asleep), 0.9 * double(object.pieces()))
            << id << ": " << asleep << " of " << object.pieces() << " pieces asleep 5 s after the explosion";
    }
}

// A level change shows an object again: its pieces enter the new world with the hulls built the first time.
TEST(SettlingTest, AnObjectShownAgainBuildsNoHull) {
    { SettlingObject first("Barrel"); }
    const uint64_t built = engine::PhysicsWorld::HullBuilds();
    SettlingObject again("Barrel");
    ASSERT_TRUE(again.ok());
    again.Frame();
    EXPECT_EQ(engine::PhysicsWorld::HullBuilds(), built);
}

}  // namespace
}  // namespace brittle::test
