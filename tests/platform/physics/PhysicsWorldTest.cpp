/*
 * Checks the physics world from outside: bodies and colliders are created, time is moved on in
 * fixed steps, and then poses, velocities, trigger events and ray hits are compared with values
 * worked out by hand. A test builds its scene, usually through the fixture's helpers, which return
 * handles, and hands those handles back to the world to read or change it. Trigger events can be
 * read only after a step, so the tests step first and look afterwards, while rays are cast
 * straight after creation with no step between. Tables of cases build a world per case where
 * leftovers of one case would disturb the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/physics/PhysicsWorld.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// Seconds per step, 50 steps to the second. The step counts below are times in disguise: 25 steps
// are 0.5 s and 600 are 12 s, so changing this changes the expected speeds and heights.
constexpr float kStep = 0.02f;

// The eight corners of a cube as hull input. The low three bits of i choose the signs on x, y and
// z: i = 5 (binary 101) gives centre + half * (1, -1, 1).
std::vector<Vector3> CubePoints(Vector3 centre, float half) {
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(centre + half * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    return points;
}

// A world with helpers to make one-collider bodies the way the game's pieces, hit areas and ground are made.
class PhysicsWorldTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so ids, slots and counts start from an empty
    // world and a test may compare absolute counts.
    PhysicsWorld world;

    // The checks in these helpers are EXPECT because ASSERT cannot be used in a function that
    // returns a value. After a failed creation the test therefore goes on with whatever id the
    // result holds.
    BodyId Body(BodyType type, Vector3 position, bool useGravity = true) {
        BodyDesc desc;
        desc.type = type;
        desc.pose.position = position;
        desc.useGravity = useGravity;
        BodyResult result = world.CreateBody(desc);
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.id;
    }
    // The description is taken by value, so the id is written to a copy and one description can
    // serve several colliders. A userId already set in it is replaced, by 0 if none is passed.
    ColliderId Collider(BodyId body, ColliderDesc desc, uint64_t userId = 0) {
        desc.userId = userId;
        ColliderResult result = world.CreateCollider(body, desc);
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.id;
    }
    // The size is half the edge: 0.5 makes a cube of side 1. The collider handle is returned, and
    // callers that need the body ask for it with GetBody.
    ColliderId Box(BodyType type, Vector3 position, float half, uint64_t userId = 0, bool trigger = false) {
        ColliderDesc desc = ColliderDesc::Box(Vector3(half));
        desc.isTrigger = trigger;
        return Collider(Body(type, position), desc, userId);
    }
    ColliderId Trigger(BodyType type, Vector3 position, float half, uint64_t userId = 0) {
        return Box(type, position, half, userId, true);
    }
    // Runs one step and returns its events as (trigger id, other id) in the order the world
    // reports them. They are not sorted, so comparing with a literal list checks the order too.
    // Each call moves time on, so the same step cannot be looked at twice through it.
    std::vector<std::pair<uint64_t, uint64_t>> StepEnters() {
        world.Step(kStep);
        std::vector<std::pair<uint64_t, uint64_t>> pairs;
        for (const TriggerContact& e : world.GetTriggerEnters()) {
            // An event carries both handles and user ids; the two must agree while the colliders
            // are alive.
            EXPECT_EQ(e.triggerUserId, world.GetUserId(e.trigger));
            EXPECT_EQ(e.otherUserId, world.GetUserId(e.other));
            pairs.push_back({e.triggerUserId, e.otherUserId});
        }
        return pairs;
    }
};

using Pairs = std::vector<std::pair<uint64_t, uint64_t>>;

TEST_F(PhysicsWorldTest, TriggerEnterComesAfterTheStepOncePerOverlap) {
    // A resting kinematic piece and a hit area placed on it between two steps.
    Box(BodyType::Kinematic, Vector3(0.f), 0.1f, 1);
    world.Step(kStep);
    // The piece reaches from -0.1 to 0.1 on x and the area from 0.05 to 0.15, so they overlap by
    // 0.05.
    const ColliderId area = Trigger(BodyType::Static, Vector3(0.1f, 0, 0), 0.05f, 100);
    EXPECT_TRUE(world.GetTriggerEnters().empty()) << "nothing is reported before the next step";

    EXPECT_EQ(StepEnters(), (Pairs{{100, 1}}));
    EXPECT_EQ(StepEnters(), Pairs{}) << "a lasting overlap is not reported again";
    EXPECT_EQ(StepEnters(), Pairs{});

    const BodyId areaBody = world.GetBody(area);
    world.SetPose(areaBody, {Vector3(2, 0, 0), Quaternion(1, 0, 0, 0)});
    // This step has to run while the two are apart. If the area went away and back between two
    // steps, no step would find them separated and there would be no second enter to expect.
    EXPECT_EQ(StepEnters(), Pairs{});
    // Back in contact from another side: the area now covers y from 0.05 to 0.15 and the piece
    // ends at 0.1.
    world.SetPose(areaBody, {Vector3(0, 0.1f, 0), Quaternion(1, 0, 0, 0)});
    EXPECT_EQ(StepEnters(), (Pairs{{100, 1}})) << "separated and met again";
}

TEST_F(PhysicsWorldTest, RemovedBodiesGiveNoTriggerEvents) {
    const ColliderId piece = Box(BodyType::Kinematic, Vector3(0.f), 0.1f, 1);
    const ColliderId area = Trigger(BodyType::Static, Vector3(0.f), 0.05f, 100);
    // The two overlap completely, but the piece goes before any step has seen the pair.
    world.DestroyBody(world.GetBody(piece));
    EXPECT_EQ(StepEnters(), Pairs{});

    // The same with the roles swapped: a new piece overlaps the area, and this time the trigger is
    // the one removed.
    Box(BodyType::Kinematic, Vector3(0.f), 0.1f, 2);
    world.DestroyBody(world.GetBody(area));
    EXPECT_EQ(StepEnters(), Pairs{});
    // Destroying a body takes its colliders with it, so the collider handle goes stale as well.
    EXPECT_FALSE(world.IsValid(area));
    // Of the three colliders created, only the second piece's is left.
    EXPECT_EQ(world.GetColliderCount(), 1);
}

TEST_F(PhysicsWorldTest, TriggerEnterOrderFollowsCreationNotSlots) {
    // Free two slots first, so creation order and slot order differ.
    const ColliderId spareA = Box(BodyType::Static, Vector3(9, 0, 0), 0.1f);
    const ColliderId spareB = Box(BodyType::Static, Vector3(9, 0, 0), 0.1f);
    // The freed slots may be handed to the next bodies, which would put later bodies into earlier
    // slots. An order taken from slot numbers could then differ from the one expected below.
    world.DestroyBody(world.GetBody(spareA));
    world.DestroyBody(world.GetBody(spareB));

    Trigger(BodyType::Kinematic, Vector3(0.f), 0.5f, 100);
    Box(BodyType::Kinematic, Vector3(0.2f, 0, 0), 0.1f, 1);
    Box(BodyType::Dynamic, Vector3(-0.2f, 0, 0), 0.1f, 2);
    // Static, while the older trigger is kinematic: two static bodies would not be reported as a
    // pair, as the next test's table shows.
    Trigger(BodyType::Static, Vector3(0.f), 0.4f, 200);
    // The two triggers overlap too: the older one reports that pair, once.
    EXPECT_EQ(StepEnters(), (Pairs{{100, 1}, {100, 2}, {100, 200}, {200, 1}, {200, 2}}));
}

// An overlap is reported when at least one of the two bodies is not static and the trigger's mask
// has the bit of the other collider's layer.
TEST_F(PhysicsWorldTest, TriggerPairRules) {
    struct Case {
        const char* name;
        // The trigger's type comes first, whereas the case names mention the other collider first.
        BodyType triggerType, otherType;
        // The layer is a bit number and the mask a set of bits: layer 3 is kept by 1u << 3 and
        // dropped by ~(1u << 3).
        uint32_t otherLayer, triggerMask;
        bool reported;
    } cases[] = {
        {"kinematic piece, static area", BodyType::Static, BodyType::Kinematic, 0, ~0u, true},
        {"dynamic piece, static area", BodyType::Static, BodyType::Dynamic, 0, ~0u, true},
        {"static ground, kinematic area", BodyType::Kinematic, BodyType::Static, 0, ~0u, true},
        {"static ground, static area", BodyType::Static, BodyType::Static, 0, ~0u, false},
        {"layer masked out", BodyType::Static, BodyType::Kinematic, 3, ~(1u << 3), false},
        {"other layer kept", BodyType::Static, BodyType::Kinematic, 3, 1u << 3, true},
    };
    for (const Case& c : cases) {
        // A world per case, so the number of events after the step belongs to this case alone.
        PhysicsWorld w;
        BodyDesc piece;
        piece.type = c.otherType;
        ColliderDesc box = ColliderDesc::Box(Vector3(0.1f));
        box.layer = c.otherLayer;
        // Neither body gets a position, so both stand at the same default pose and their shapes
        // share a centre. Whether a pair is reported then depends on types and layers, not on
        // distance.
        ASSERT_TRUE(w.CreateCollider(w.CreateBody(piece).id, box).Ok());
        BodyDesc area;
        area.type = c.triggerType;
        ColliderDesc trigger = ColliderDesc::Sphere(0.05f);
        trigger.isTrigger = true;
        // Only the trigger's mask is narrowed; the box keeps its default one.
        trigger.collisionMask = c.triggerMask;
        ASSERT_TRUE(w.CreateCollider(w.CreateBody(area).id, trigger).Ok());
        w.Step(kStep);
        EXPECT_EQ(w.GetTriggerEnters().size(), c.reported ? 1u : 0u) << c.name;
    }
}

TEST_F(PhysicsWorldTest, TriggerNamesTheCompoundChildItTouches) {
    const BodyId body = Body(BodyType::Kinematic, Vector3(0.f));
    ColliderDesc left = ColliderDesc::Box(Vector3(0.1f));
    left.offset.position = Vector3(-0.5f, 0, 0);
    // A copy keeps the box size, so only the offset has to be replaced.
    ColliderDesc right = left;
    right.offset.position = Vector3(0.5f, 0, 0);
    Collider(body, left, 1);
    Collider(body, right, 2);
    // The area covers x from 0.5 to 0.6. The right child covers 0.4 to 0.6 and is touched, the
    // left one ends at -0.4. Both belong to one body, so only an event per collider can name the
    // right one.
    Trigger(BodyType::Static, Vector3(0.55f, 0, 0), 0.05f, 100);
    EXPECT_EQ(StepEnters(), (Pairs{{100, 2}}));
}

// Uses the world's gravity as it is at the start. The box must fall 0.75, from its underside at
// -0.05 to the area's top at -0.8, before they touch.
TEST_F(PhysicsWorldTest, FallingBodyEntersATriggerBelowIt) {
    Trigger(BodyType::Static, Vector3(0, -1, 0), 0.2f, 100);
    Box(BodyType::Dynamic, Vector3(0.f), 0.05f, 1);
    int enters = 0;
    // The events of 60 steps (1.2 s) are added up, so a missing enter and a repeated one both fail
    // the test.
    for (int i = 0; i < 60; ++i) enters += int(StepEnters().size());
    EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsWorldTest, KinematicPieceFallsOnceSwitchedToDynamic) {
    world.SetGravity(Vector3(0, -4.905f, 0));
    const BodyId piece = world.GetBody(Box(BodyType::Kinematic, Vector3(0, 1, 0), 0.1f));
    // A kinematic body ignores gravity: ten steps leave its height as it was.
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPose(piece).position.y, 1);

    world.SetType(piece, BodyType::Dynamic);
    EXPECT_EQ(world.GetType(piece), BodyType::Dynamic);
    // The switch must leave the body awake, since a sleeping body would hang in the air.
    EXPECT_FALSE(world.IsSleeping(piece));
    // Half a second of falling gives a speed of 4.905 * 0.5 = 2.45 and a drop of a little over
    // 0.6, so from y = 1 the piece ends below 0.5.
    for (int i = 0; i < 25; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetLinearVelocity(piece).y, -4.905f * 0.5f, 0.01f);
    EXPECT_LT(world.GetPose(piece).position.y, 0.5f);

    world.SetType(piece, BodyType::Kinematic);
    // Read after the switch back, so that the next step is compared with where the fall was
    // stopped.
    const float y = world.GetPose(piece).position.y;
    world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPose(piece).position.y, y);
    // The falling speed does not survive the switch to kinematic; it reads as zero.
    EXPECT_EQ(world.GetLinearVelocity(piece), Vector3(0.f));
}

TEST_F(PhysicsWorldTest, GravityOffFloatsAndGlobalGravityReachesSleepers) {
    const BodyId floating =
        world.GetBody(Collider(Body(BodyType::Dynamic, Vector3(0, 1, 0), false), ColliderDesc::Sphere(0.1f)));
    // Three seconds without forces: long enough for the body to fall asleep, which the second half
    // of the test needs.
    for (int i = 0; i < 150; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(world.GetPose(floating).position.y, 1);
    EXPECT_TRUE(world.IsSleeping(floating));

    // Gravity changed while the body sleeps still pulls it once gravity is switched on for it.
    world.SetGravity(Vector3(0, -2, 0));
    // Switching gravity on has to wake the sleeper and give it the world's present gravity, not
    // the one in force when it was created.
    world.SetUseGravity(floating, true);
    // One second from rest at 2 units/s² gives a speed of 2.
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_NEAR(world.GetLinearVelocity(floating).y, -2.f, 0.01f);
}

TEST_F(PhysicsWorldTest, TorqueActsForOneStepThroughTheInertia) {
    // A 1 kg cube of side 1 has inertia 1/6 about each axis: 1 N·m for 0.02 s gives 0.12 rad/s.
    const BodyId cube = world.GetBody(
        Collider(Body(BodyType::Dynamic, Vector3(0.f), false), ColliderDesc::Box(Vector3(0.5f))));
    world.AddTorque(cube, Vector3(0, 1, 0));
    world.Step(kStep);
    EXPECT_NEAR(world.GetAngularVelocity(cube).y, 0.12f, 0.002f);
    // With the torque still acting, a second step would double the spin to 0.24 rad/s.
    world.Step(kStep);
    EXPECT_NEAR(world.GetAngularVelocity(cube).y, 0.12f, 0.002f) << "the torque is cleared after its step";

    // A kinematic body takes neither torque nor linear velocity: at 1 unit/s, one step would
    // otherwise bring it to x = 3.02. It stands 3 units away so that it does not touch the cube.
    const BodyId held = world.GetBody(Box(BodyType::Kinematic, Vector3(3, 0, 0), 0.5f));
    world.AddTorque(held, Vector3(0, 1, 0));
    world.SetLinearVelocity(held, Vector3(1, 0, 0));
    world.Step(kStep);
    EXPECT_EQ(world.GetAngularVelocity(held), Vector3(0.f));
    EXPECT_FLOAT_EQ(world.GetPose(held).position.x, 3);
}

TEST_F(PhysicsWorldTest, OffCentreHullTurnsAboutItsCentreOfMass) {
    const BodyId body = Body(BodyType::Dynamic, Vector3(0.f), false);
    // The body's origin is at 0 but the hull's mass lies around x = 1. The world has to keep the
    // two points apart, turning the body about the second while reporting the first as its pose.
    Collider(body, ColliderDesc::Hull(CubePoints(Vector3(1, 0, 0), 0.1f)));
    EXPECT_NEAR(world.GetPose(body).position.x, 0, 1e-5f) << "the pose is the body's origin";

    world.SetAngularVelocity(body, Vector3(0, 2, 0));
    // 40 steps at 2 rad/s turn the body by 1.6 rad. The origin, 1 unit from the centre, then lies
    // about 2 * sin(0.8) = 1.43 from where it began.
    for (int i = 0; i < 40; ++i) world.Step(kStep);
    const Pose pose = world.GetPose(body);
    // Carries the centre of mass from the body's frame into the world. With no gravity and no push
    // it should still be at (1, 0, 0).
    const Vector3 centre = pose.position + pose.rotation * Vector3(1, 0, 0);
    EXPECT_NEAR(glm::length(centre - Vector3(1, 0, 0)), 0, 1e-4f);
    EXPECT_GT(glm::length(pose.position), 0.5f) << "the origin swings around the centre";
}

TEST_F(PhysicsWorldTest, PiecesSettleOnTheGround) {
    world.SetGravity(Vector3(0, -4.905f, 0));
    // The ground's top face is at y = 0, so heights below are heights above the ground.
    Box(BodyType::Static, Vector3(0, -0.5f, 0), 0.5f);
    std::vector<std::pair<BodyId, Vector3>> pieces;  // with each piece's centre in its own frame
    for (int i = 0; i < 6; ++i) {
        const BodyId piece = Body(BodyType::Dynamic, Vector3(0.f));
        // The bodies all start at the origin and the offset lies in the hull points. Centres run
        // from (-0.15, 0.3) to (0.1, 0.9): 0.12 apart in height for cubes 0.08 high, so they start
        // clear of each other, but near enough sideways to land on one another.
        const Vector3 centre(0.05f * (i - 3), 0.3f + 0.12f * i, 0);
        Collider(piece, ColliderDesc::Hull(CubePoints(centre, 0.04f)));
        // A different spin for each piece makes them tumble and land on edges and corners rather
        // than flat.
        world.SetAngularVelocity(piece, Vector3(i, 1, 0));
        pieces.push_back({piece, centre});
    }
    // Twelve seconds, which must be enough for the pile to come to rest and fall asleep.
    for (int i = 0; i < 600; ++i) world.Step(kStep);
    for (const auto& [piece, centre] : pieces) {
        EXPECT_TRUE(world.IsSleeping(piece));
        const Pose pose = world.GetPose(piece);
        // The pose gives the body's origin, which is well away from the cube, so the cube's centre
        // has to be worked out from it.
        const float y = (pose.position + pose.rotation * centre).y;
        // A cube lying flat has its centre at 0.04, so this allows 0.01 of sinking. Even a tower
        // of all six would have its top centre at only 0.44, below the upper limit.
        EXPECT_GT(y, 0.03f) << "no piece sinks into the ground";
        EXPECT_LT(y, 0.6f) << "the pieces came down";
    }
}

TEST_F(PhysicsWorldTest, StaleHandlesReadAsGone) {
    const ColliderId collider = Box(BodyType::Dynamic, Vector3(0.f), 0.1f, 7);
    const BodyId body = world.GetBody(collider);
    world.DestroyBody(body);
    // The new body takes the old one's slot, which is the case where a stale handle could be
    // mistaken for a live one.
    const ColliderId reused = Box(BodyType::Dynamic, Vector3(0, 5, 0), 0.1f, 8);
    EXPECT_EQ(world.GetBody(reused).index, body.index) << "the slot is reused";
    // The index is the same as the live body's, so validity must rest on more than the index.
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_FALSE(world.IsValid(collider));
    // A stale collider reads as user id 0, the same as one that was given no id.
    EXPECT_EQ(world.GetUserId(collider), 0u);
    // Writing through a stale handle must do nothing. If only the index counted, this would move
    // the new body from y = 5 to y = 1.
    world.SetPose(body, {Vector3(1, 1, 1), Quaternion(1, 0, 0, 0)});
    EXPECT_FLOAT_EQ(world.GetPose(world.GetBody(reused)).position.y, 5);
    EXPECT_EQ(world.GetBodyCount(), 1);
}

TEST_F(PhysicsWorldTest, DescriptionsAreCheckedWhereTheyEnter) {
    BodyDesc body;
    body.mass = 0;
    EXPECT_FALSE(world.CreateBody(body).Ok());
    // The mass is made valid again so that the rotation alone can be the reason for the next
    // refusal.
    body.mass = 1;
    // A quaternion of length zero is no rotation and cannot be normalised into one.
    body.pose.rotation = Quaternion(0, 0, 0, 0);
    EXPECT_FALSE(world.CreateBody(body).Ok());
    const BodyId good = Body(BodyType::Dynamic, Vector3(0.f));
    ColliderDesc layer = ColliderDesc::Sphere(1);
    // Masks have 32 bits, so the layers are 0 to 31 and 32 is the first that no mask can name.
    layer.layer = 32;
    EXPECT_FALSE(world.CreateCollider(good, layer).Ok());
    // A box without thickness on y is refused, and so is a collider for a null body.
    EXPECT_FALSE(world.CreateCollider(good, ColliderDesc::Box(Vector3(1, 0, 1))).Ok());
    EXPECT_FALSE(world.CreateCollider(BodyId{}, ColliderDesc::Sphere(1)).Ok());
    // Refused colliders leave nothing behind, even on the valid body.
    EXPECT_EQ(world.GetColliderCount(), 0);
}

// Boxes of half size 0.5 along +z from the origin; distances are to their near faces.
TEST_F(PhysicsWorldTest, RayCastReturnsEveryHitInDistanceOrder) {
    // User ids equal the z positions, and the boxes are made in the order 4, 2, 3, 6, so hits
    // listed by creation would fail.
    Box(BodyType::Static, Vector3(0, 0, 4), 0.5f, 4);
    Box(BodyType::Kinematic, Vector3(0, 0, 2), 0.5f, 2);
    Trigger(BodyType::Static, Vector3(0, 0, 3), 0.25f, 3);
    // On a layer of its own, so the masks below can leave out just this box or keep nothing else.
    ColliderDesc far = ColliderDesc::Box(Vector3(0.5f));
    far.layer = 5;
    Collider(Body(BodyType::Dynamic, Vector3(0, 0, 6), false), far, 6);
    Box(BodyType::Static, Vector3(0, 2, 3), 0.5f, 99);  // off the ray

    struct Case {
        uint32_t layerMask;
        bool triggers;
        // Counted to the surface that is struck: a limit of 3 keeps the trigger at 2.75 and drops
        // box 4, whose near face is at 3.5.
        float maxDistance;
        std::vector<std::pair<uint64_t, float>> hits;
    } cases[] = {
        {~0u, true, 10, {{2, 1.5f}, {3, 2.75f}, {4, 3.5f}, {6, 5.5f}}},
        {~0u, false, 10, {{2, 1.5f}, {4, 3.5f}, {6, 5.5f}}},
        {~(1u << 5), true, 10, {{2, 1.5f}, {3, 2.75f}, {4, 3.5f}}},
        {1u << 5, true, 10, {{6, 5.5f}}},
        {~0u, true, 3.0f, {{2, 1.5f}, {3, 2.75f}}},
    };
    for (const Case& c : cases) {
        // The direction has length 3 on purpose. Distances and the limit must still be in world
        // units: the first hit is at 1.5, not 0.5.
        const std::vector<RayHit> hits =
            world.RayCastAll(Vector3(0.f), Vector3(0, 0, 3), c.maxDistance, c.layerMask, c.triggers);
        // Fatal, because the loop below indexes the expected hits by the number of real ones.
        ASSERT_EQ(hits.size(), c.hits.size()) << "mask " << c.layerMask << " triggers " << c.triggers;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].userId, c.hits[i].first);
            EXPECT_EQ(world.GetUserId(hits[i].collider), hits[i].userId);
            EXPECT_NEAR(hits[i].distance, c.hits[i].second, 1e-3f);
            // The ray starts at the origin and runs along +z, so the z of the hit point equals the
            // distance. The near faces look back at the ray, hence the normal of -1.
            EXPECT_NEAR(hits[i].point.z, c.hits[i].second, 1e-3f);
            EXPECT_NEAR(hits[i].normal.z, -1, 1e-3f);
        }
    }
    // A zero direction gives no ray and so no hits.
    EXPECT_TRUE(world.RayCastAll(Vector3(0.f), Vector3(0.f), 10).empty());
}

TEST_F(PhysicsWorldTest, RayStartingInsideAColliderHitsItAtDistanceZero) {
    struct Case {
        const char* name;
        ColliderDesc shape;
    } cases[] = {
        {"box", ColliderDesc::Box(Vector3(0.3f))},
        {"sphere", ColliderDesc::Sphere(0.3f)},
        {"capsule along x", ColliderDesc::Capsule(0.1f, 1.0f, Axis::X)},
        {"hull", ColliderDesc::Hull(CubePoints(Vector3(0.2f, 0, 0), 0.3f))},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDesc around;
        around.type = BodyType::Kinematic;
        around.pose.position = Vector3(-0.3f, 0, 0);  // the origin is inside, off the collider's centre
        // The table is const, so the id goes into a copy.
        ColliderDesc shape = c.shape;
        shape.userId = 1;
        ASSERT_TRUE(w.CreateCollider(w.CreateBody(around).id, shape).Ok()) << c.name;
        BodyDesc ahead;
        ahead.type = BodyType::Static;
        ahead.pose.position = Vector3(0, 0, 2);
        ColliderDesc box = ColliderDesc::Box(Vector3(0.5f));
        box.userId = 2;
        ASSERT_TRUE(w.CreateCollider(w.CreateBody(ahead).id, box).Ok());

        const std::vector<RayHit> hits = w.RayCastAll(Vector3(0.f), Vector3(0, 0, 1), 3);
        // Starting in one collider does not end the ray: the box ahead, with its near face at 1.5,
        // is still found.
        ASSERT_EQ(hits.size(), 2u) << c.name;
        EXPECT_EQ(hits[0].userId, 1u) << c.name;
        // Compared exactly: such a hit has a distance of zero and the ray's own start as its
        // point, not a surface point found nearby.
        EXPECT_EQ(hits[0].distance, 0) << c.name;
        EXPECT_EQ(hits[0].point, Vector3(0.f)) << c.name;
        EXPECT_EQ(hits[1].userId, 2u) << c.name;
        EXPECT_NEAR(hits[1].distance, 1.5f, 1e-3f) << c.name;

        // From just outside, the same collider is hit where the ray enters it.
        const std::vector<RayHit> outside = w.RayCastAll(Vector3(-0.25f, 0, -1), Vector3(0, 0, 1), 1.2f);
        ASSERT_EQ(outside.size(), 1u) << c.name;
        EXPECT_EQ(outside[0].userId, 1u) << c.name;
        EXPECT_GT(outside[0].distance, 0.6f) << c.name;
    }

    // Starting inside a trigger follows the same rule, but only when the ray asks for triggers.
    const ColliderId area = Trigger(BodyType::Static, Vector3(0.f), 0.5f, 3);
    EXPECT_EQ(world.RayCastAll(Vector3(0.f), Vector3(1, 0, 0), 1, ~0u, true).size(), 1u);
    EXPECT_TRUE(world.RayCastAll(Vector3(0.f), Vector3(1, 0, 0), 1, ~0u, false).empty());
    world.DestroyCollider(area);
}

TEST_F(PhysicsWorldTest, RayNamesEachColliderOfACompound) {
    const BodyId body = Body(BodyType::Kinematic, Vector3(0.f));
    for (int i = 0; i < 3; ++i) {
        ColliderDesc box = ColliderDesc::Box(Vector3(0.25f));
        // Centres at z = 1, 2 and 3 put the near faces at 0.75, 1.75 and 2.75.
        box.offset.position = Vector3(0, 0, 1 + i);
        Collider(body, box, 10 + i);
    }
    const std::vector<RayHit> hits = world.RayCastAll(Vector3(0.f), Vector3(0, 0, 1), 10);
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].userId, uint64_t(10 + i));
        // Three hits share one body, so the body alone would not tell which box was struck.
        EXPECT_EQ(hits[i].body, body);
        EXPECT_NEAR(hits[i].distance, 0.75f + i, 1e-3f);
    }
}

// A piece of a few centimetres (an eye, a thin snout plate), turned, seen from where the level camera
// stands, from straight above and from the side: every ray aimed inside it strikes it, on its surface, as
// a tap on it must.
TEST_F(PhysicsWorldTest, SmallTurnedHullsAreStruckOnTheirSurfaceFromAfar) {
    struct Case {
        const char* name;
        Vector3 half;
    } cases[] = {{"eye", {0.017f, 0.02f, 0.015f}}, {"plate", {0.016f, 0.025f, 0.002f}}};
    // Counts the shapes, to place them 0.3 apart on x and to number them from 1. The first hull
    // stays in the world while the second is tested.
    int shape = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDesc desc;
        desc.type = BodyType::Kinematic;
        desc.pose.position = Vector3(0.14f + 0.3f * float(shape), 0.6f, -0.3f);
        desc.pose.rotation = glm::normalize(Quaternion(0.9f, 0.2f, 0.35f, 0.1f));
        const BodyId body = world.CreateBody(desc).id;
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(c.half * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        const ColliderId hull = Collider(body, ColliderDesc::Hull(corners), uint64_t(++shape));
        // The columns are the box's axes in the world. For a rotation the transpose is the
        // inverse, which is how points are taken back into the box's frame below.
        const glm::mat3 basis = glm::mat3_cast(desc.pose.rotation);
        int struck = 0, aimed = 0;
        // Targets lie on a grid of 5 x 5 x 3 points up to 0.8 of the half size, seen from three
        // sides: 225 rays a shape. The bound of 0.81 leaves room for rounding in the repeated
        // additions, so 0.8 itself is included.
        for (float x = -0.8f; x <= 0.81f; x += 0.4f)
            for (float y = -0.8f; y <= 0.81f; y += 0.4f)
                for (float z = -0.8f; z <= 0.81f; z += 0.8f)
                    for (const Vector3 from :
                         {Vector3(0, 1.1f, -2.05f), Vector3(0, 2, 0), Vector3(2, 0, 0)}) {
                        const Vector3 target = desc.pose.position + basis * (c.half * Vector3(x, y, z));
                        // The camera, or a point 2 units straight above or beside the target.
                        const Vector3 eye = from.z != 0 ? from : target + from;
                        const Vector3 direction = glm::normalize(target - eye);
                        // Where the ray enters the box, in the box's own frame.
                        const Vector3 o = glm::transpose(basis) * (eye - desc.pose.position);
                        const Vector3 u = glm::transpose(basis) * direction;
                        // On each axis the ray crosses two face planes, and the nearer crossing is
                        // where it gets between them. It is inside the box once that is so on all
                        // three axes, so the largest of the nearer crossings is the entry. On an
                        // axis with half size 0.02, o = 2 and u = -1 the crossings are 2.02 and
                        // 1.98, and 1.98 counts.
                        float enter = 0;
                        for (int a = 0; a < 3; ++a)
                            enter = std::max(enter,
                                             std::min((-c.half[a] - o[a]) / u[a], (c.half[a] - o[a]) / u[a]));
                        ++aimed;
                        const std::vector<RayHit> hits = world.RayCastAll(eye, direction, 3);
                        // A ray may also pass through the other shape, so only hits on this hull
                        // are counted.
                        for (const RayHit& h : hits)
                            if (h.collider == hull) {
                                ++struck;
                                // The expected entry is computed without the physics engine, so
                                // this holds the hull's surface to within 0.0001 of the true box.
                                EXPECT_NEAR(h.distance, enter, 1e-4f);
                                EXPECT_NEAR(glm::length(h.point - (eye + direction * enter)), 0, 1e-4f);
                            }
                    }
        // One miss is enough to leave the two counts unequal.
        EXPECT_EQ(struck, aimed);
    }
}

TEST_F(PhysicsWorldTest, ConvexHullFromPointsOrAClearError) {
    const BodyId body = Body(BodyType::Static, Vector3(0.f));
    // Its slanted face is the plane x + y + z = 1. Above x = y = 0.2 that is z = 0.6, so a ray
    // down from z = 5 travels 4.4.
    const std::vector<Vector3> tetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const ColliderId hull = Collider(body, ColliderDesc::Hull(tetrahedron), 1);
    const std::vector<RayHit> hits = world.RayCastAll(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, -1), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, hull);
    EXPECT_NEAR(hits[0].distance, 5 - 0.6f, 2e-3f);

    struct Case {
        const char* name;
        std::vector<Vector3> points;
        // A part of the error text, enough to tell which reason was given without fixing the whole
        // wording.
        const char* says;
    } cases[] = {
        {"coplanar", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}}, "one plane"},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "at least 4 points"},
        {"on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, "one line"},
        {"one spot", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, "one spot"},
        {"not finite", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}}, "not a finite number"},
    };
    for (const Case& c : cases) {
        const ColliderResult result = world.CreateCollider(body, ColliderDesc::Hull(c.points));
        EXPECT_FALSE(result.Ok()) << c.name;
        // A refusal returns a null id along with its message.
        EXPECT_TRUE(result.id.IsNull()) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
    }
    // Only the tetrahedron is left; none of the five refused hulls added a collider.
    EXPECT_EQ(world.GetColliderCount(), 1);
}

// A level change puts the same pieces into a new world: their hulls come from the first build, the same
// shape and the same error as then.
TEST_F(PhysicsWorldTest, AHullOfTheSamePointsIsBuiltOncePerRun) {
    // The store of hulls lasts for the process: points of their own each time this test runs (a repeated or
    // shuffled run of the suite meets it again), so the first build is this test's.
    static int runs = 0;
    // The first run uses z = -0.20, the next -0.21 and so on.
    const float z = -0.2f - 0.01f * float(runs++);
    const std::vector<Vector3> points = CubePoints(Vector3(0.3f, 0.7f, z), 0.0625f);
    // Four points in one plane, which no hull can be made of. Their height also depends on z, so
    // the refused set is new in each run too.
    const std::vector<Vector3> flat = {{0, 0, 9 - z}, {1, 0, 9 - z}, {0, 1, 9 - z}, {1, 1, 9 - z}};
    // The count belongs to the process and includes hulls of earlier tests, so only differences
    // from here mean anything.
    const uint64_t before = PhysicsWorld::HullBuilds();
    std::vector<RayHit> first;
    for (int run = 0; run < 2; ++run) {
        // Destroyed at the end of each round, so whatever the second round reuses must have
        // outlived the first world.
        PhysicsWorld next;
        BodyDesc desc;
        desc.type = BodyType::Static;
        const BodyId body = next.CreateBody(desc).id;
        ASSERT_TRUE(next.CreateCollider(body, ColliderDesc::Hull(points)).Ok());
        const ColliderResult refused = next.CreateCollider(body, ColliderDesc::Hull(flat));
        EXPECT_NE(refused.error.find("one plane"), std::string::npos) << refused.error;
        const std::vector<RayHit> hits = next.RayCastAll(Vector3(0.3f, 5, z), Vector3(0, -1, 0), 10);
        ASSERT_EQ(hits.size(), 1u);
        if (run == 0) first = hits;
        // Equality without a tolerance: the reused hull must be the same shape, not merely a close
        // one.
        EXPECT_EQ(hits[0].distance, first[0].distance);
        // One build for the cube and one for the flat points, both in the first round. The refusal
        // is remembered as well, so the second round adds nothing.
        EXPECT_EQ(PhysicsWorld::HullBuilds(), before + 2) << "run " << run;
    }
    // The same centre at twice the size, so the points themselves must decide whether a hull is
    // reused.
    Collider(Body(BodyType::Static, Vector3(0.f)),
             ColliderDesc::Hull(CubePoints(Vector3(0.3f, 0.7f, z), 0.125f)));
    EXPECT_EQ(PhysicsWorld::HullBuilds(), before + 3) << "other points are a hull of their own";
}

// A world that goes in the middle of a blast gives every touching pair back: a field of pieces touching
// their neighbours and the ground, more pairs than the world's pools hold, falling fast enough that Bullet
// predicts their contacts with the ground (continuous collision), torn down just before they land.
TEST(PhysicsWorldTeardown, AWorldGoneMidFallLeavesNoContactOnTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    // Chosen so that the number of pieces, side * side, exceeds the pool: a pool of 100 would give
    // a side of 14 and 196 pieces.
    const int side = int(std::ceil(std::sqrt(float(PhysicsWorld::kPooledContacts)))) + 4;
    {
        // The inner block ends the world's life before the leak check, which would otherwise run
        // while the world still holds its contacts.
        PhysicsWorld world;
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.pose.position = Vector3(0, -0.5f, 0);
        ASSERT_TRUE(
            world.CreateCollider(world.CreateBody(ground).id, ColliderDesc::Box(Vector3(9, 0.5f, 9))).Ok());
        for (int i = 0; i < side * side; ++i) {
            BodyDesc piece;
            // The remainder and the quotient of i give the column and row of a square grid,
            // roughly centred on the origin, with centres 0.07 apart.
            piece.pose.position =
                Vector3(0.07f * float(i % side - side / 2), 0.5f, 0.07f * float(i / side - side / 2));
            piece.linearVelocity = Vector3(0, -20, 0);
            ASSERT_TRUE(
                world.CreateCollider(world.CreateBody(piece).id, ColliderDesc::Box(Vector3(0.03f))).Ok());
        }
        // The first step covers 0.4 of the 0.47 between the pieces' undersides and the ground, so
        // the second starts just above it.
        world.Step(kStep);
        world.Step(kStep);  // from 0.1 above the ground, 0.4 down a step: each contact is predicted
    }
    // The leak check looks at the whole process: a leak from before this test shows here too.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "contacts were left on the heap (the list is above)";
#else
    // Reported as skipped rather than passed, so a build without the leak check does not look as
    // if it had made it.
    GTEST_SKIP() << "the leak check comes with the test build's sanitizers";
#endif
}

}  // namespace
