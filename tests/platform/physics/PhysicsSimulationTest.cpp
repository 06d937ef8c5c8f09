// The physics simulation on the engine's frame loop: when colliders enter the world, trigger enters and
// who hears them, bodies switched from kinematic to dynamic, copies and destruction.

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSimulation.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using namespace testing_physics;

namespace {

// Records the frames in which fixed steps run.
class StepFrames : public Behaviour<StepFrames> {
public:
    std::vector<int> frames;

protected:
    void FixedUpdate() override {
        if (frames.empty() || frames.back() != Time::frameCount()) frames.push_back(Time::frameCount());
    }
};

MeshData Cube(float half) {
    MeshData mesh;
    for (int i = 0; i < 8; ++i)
        mesh.positions.push_back(half * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    return mesh;
}

// A tap's hit area: a trigger made in Update touches the resting pieces on either side of the middle one
// and not the far one. The enters come in the first physics step of a later frame (so a check at the end of
// the tap's frame sees nothing broken), once per piece however long the trigger lives, and reach both
// objects.
TEST_F(PhysicsTest, TriggerMadeInUpdateMeetsKinematicPiecesOnceInALaterFramesStep) {
    Box("A", {-0.1f, 1, 0}, 0.1f, Kind::Kinematic);
    Box("B", {0, 1, 0}, 0.1f, Kind::Kinematic);
    Box("C", {0.1f, 1, 0}, 0.1f, Kind::Kinematic);
    Box("Far", {2, 1, 0}, 0.1f, Kind::Kinematic);
    auto level = GameObject::Create("Level");
    auto steps = level->AddComponent<StepFrames>();
    auto tap = level->AddComponent<OnUpdate>();
    Frame(3);

    const int tapFrame = Time::frameCount() + 1;
    int seenAtEndOfTapFrame = -1;
    tap->frame = tapFrame;
    tap->action = [&] { Box("HitArea", {0, 1, 0}, 0.2f, Kind::Static, true); };
    level->AddComponent<OnUpdate>()->action = [&] {
        if (Time::frameCount() == tapFrame) seenAtEndOfTapFrame = int(EnterLog::All().size());
    };
    Frame(6);

    EXPECT_EQ(seenAtEndOfTapFrame, 0);
    EXPECT_EQ(EnterLog::Lines(),
              (Lines{"HitArea<-A", "A<-HitArea", "HitArea<-B", "B<-HitArea", "HitArea<-C", "C<-HitArea"}));
    int firstStepAfterTap = 0;
    for (int f : steps->frames)
        if (f > tapFrame && !firstStepAfterTap) firstStepAfterTap = f;
    ASSERT_GT(firstStepAfterTap, tapFrame);
    for (const EnterLog::Enter& e : EnterLog::All()) EXPECT_EQ(e.frame, firstStepAfterTap) << e.line;
}

// Destroyed and disabled colliders leave the world at once: no enters for them, even when the trigger
// appears in the same frame, and no ray hits; the world holds nothing of them.
TEST_F(PhysicsTest, DestroyedObjectsLeaveTheWorldAndGiveNoEvents) {
    auto a = Box("A", {-0.1f, 1, 0}, 0.1f, Kind::Kinematic);
    Box("B", {0.1f, 1, 0}, 0.1f, Kind::Kinematic);
    auto c = Box("C", {0, 1, 0}, 0.1f, Kind::Static);
    Frame(2);
    EXPECT_EQ(simulation().world().GetBodyCount(), 3);

    auto level = GameObject::Create("Level")->AddComponent<OnUpdate>();
    level->frame = Time::frameCount() + 1;
    level->action = [&] {
        Destroy(a);
        c->GetComponent<BoxCollider>()->SetEnabled(false);
        Box("HitArea", {0, 1, 0}, 0.4f, Kind::Static, true);
    };
    Frame(6);
    EXPECT_EQ(EnterLog::Lines(), (Lines{"HitArea<-B", "B<-HitArea"}));
    EXPECT_EQ(simulation().world().GetBodyCount(), 2);  // B and the hit area
    EXPECT_EQ(simulation().world().GetColliderCount(), 2);
    EXPECT_TRUE(Physics::RaycastAll(Vector3(-0.1f, 5, 0), Vector3(0, -1, 0), 10.f, LayerMask::kEverything,
                                    QueryTriggerInteraction::Ignore)
                    .empty());
}

// One long frame runs many steps: a body destroyed in the first step's FixedUpdate leaves the world with
// that step's destroy flush, so the trigger it would have fallen into in a later step of the same frame
// reports nothing. Without the destruction, the same fall is reported.
class DestroyInFirstStep : public Behaviour<DestroyInFirstStep> {
public:
    bool destroy = false;

protected:
    void FixedUpdate() override {
        if (destroy) Destroy(gameObject());
    }
};

TEST_F(PhysicsTest, BodyDestroyedInAnEarlierStepOfTheFrameGivesNoEnters) {
    for (bool destroy : {false, true}) {
        EnterLog::All().clear();
        auto trigger = Box("Trigger", {0, 0, 0}, 1, Kind::Static, true);
        auto ball = GameObject::Create("Ball");
        ball->transform().SetPosition({0, 0.65f, 0});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = 0.05f;
        ball->AddComponent<DestroyInFirstStep>()->destroy = destroy;
        Frame();  // in the world and started
        ASSERT_GT(ball->transform().position().y, 0.6f);
        engine.RunFrame(1.0 / 3.0);  // 16 steps: the ball reaches the trigger after about 5
        EXPECT_EQ(EnterLog::Lines(), destroy ? Lines{} : Lines{"Trigger<-Ball"}) << "destroy " << destroy;
        DestroyImmediate(trigger);
        DestroyImmediate(ball);
    }
}

// A resting piece broken in Update (gravity on, kinematic off, a push) falls under the level's half gravity
// and comes to rest on the static ground, its transform following the body. The push works in either order
// of switching and setting the velocity.
TEST_F(PhysicsTest, KinematicPieceTurnedDynamicFallsAndLandsOnTheGround) {
    Physics::SetGravity({0, -4.905f, 0});
    Ground();
    auto first = Box("SwitchThenPush", {0, 1, 0}, 0.2f, Kind::Kinematic);
    auto second = Box("PushThenSwitch", {0, 1, 3}, 0.2f, Kind::Kinematic);
    Frame(3);
    EXPECT_EQ(first->transform().position(), Vector3(0, 1, 0)) << "a kinematic piece rests";

    auto level = GameObject::Create("Level")->AddComponent<OnUpdate>();
    level->frame = Time::frameCount() + 1;
    level->action = [&] {
        auto r1 = first->GetComponent<Rigidbody>();
        ASSERT_TRUE(r1);
        r1->SetUseGravity(true);
        r1->SetIsKinematic(false);
        r1->SetVelocity({1, 0, 0});
        auto r2 = second->GetComponent<Rigidbody>();
        ASSERT_TRUE(r2);
        r2->SetVelocity({1, 0, 0});
        r2->SetIsKinematic(false);
    };
    Frame(1);
    const float start = Time::fixedTime();
    Frame(18);  // 0.3 s
    const float t = Time::fixedTime() - start;
    for (auto& go : {first, second}) {
        auto body = go->GetComponent<Rigidbody>();
        EXPECT_NEAR(body->velocity().y, -4.905f * t, 0.05f) << go->name;
        EXPECT_NEAR(go->transform().position().y, 1 - 0.5f * 4.905f * t * t, 0.03f) << go->name;
        EXPECT_GT(body->velocity().x, 0.9f) << go->name;
    }
    Frame(60 * 6);
    for (auto& go : {first, second}) {
        EXPECT_NEAR(go->transform().position().y, 0.1f, 0.01f) << go->name << " rests on the ground";
        EXPECT_GT(go->transform().position().x, 0.3f) << go->name;
        EXPECT_TRUE(go->GetComponent<Rigidbody>()->IsSleeping()) << go->name;
    }
}

// Kinematic bodies follow their transforms; a dynamic body switched back to kinematic stops and follows too.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransforms) {
    auto piece = Box("Piece", {0, 1, 0}, 0.2f, Kind::Dynamic);
    Frame(10);
    ASSERT_LT(piece->transform().position().y, 0.9f);
    auto body = piece->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    body->SetIsKinematic(true);
    EXPECT_EQ(body->velocity(), Vector3(0.f));
    piece->transform().SetPosition({5, 2, 0});
    Frame(5);
    EXPECT_EQ(piece->transform().position(), Vector3(5, 2, 0));
    auto hits = Physics::RaycastAll(Vector3(5, 10, 0), Vector3(0, -1, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.y, 2.1f, 1e-4f);
}

// Each copy of a template gets bodies of its own: a Rigidbody root carrying two child colliders, and a
// nested Rigidbody child with a hull collider. Moving one copy leaves the other in place.
TEST_F(PhysicsTest, CopiesOfATemplateGetTheirOwnBodies) {
    Resources::RegisterTemplate("Objects/Pair", [] {
        auto root = GameObject::Create("Pair");
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        for (float x : {-0.2f, 0.2f}) {
            auto part = GameObject::Create("Part", root->transform());
            part->tag = "BreakablePart";
            part->transform().SetLocalPosition({x, 0, 0});
            part->AddComponent<BoxCollider>()->size = Vector3(0.2f);
        }
        auto lid = GameObject::Create("Lid", root->transform());
        lid->transform().SetLocalPosition({0, 0.5f, 0});
        lid->AddComponent<Rigidbody>()->SetIsKinematic(true);
        lid->AddComponent<MeshCollider>()->SetMesh(Cube(0.1f));
        return root;
    });
    auto one = Resources::Instantiate("Objects/Pair");
    ASSERT_TRUE(one);
    auto two = Resources::Instantiate("Objects/Pair");
    ASSERT_TRUE(two);
    two->transform().SetPosition({3, 0, 0});
    Frame();
    EXPECT_EQ(simulation().world().GetBodyCount(), 4);
    EXPECT_EQ(simulation().world().GetColliderCount(), 6);

    auto hits = Physics::RaycastAll(Vector3(3.2f, 5, 0), Vector3(0, -1, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject().tag, "BreakablePart");
    EXPECT_EQ(hits[0].collider->attachedRigidbody(), two->GetComponent<Rigidbody>());
    hits = Physics::RaycastAll(Vector3(3, 5, 0), Vector3(0, -1, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.4f, 1e-4f);
    EXPECT_EQ(hits[0].collider->attachedRigidbody(),
              two->transform().Find("Lid")->gameObject().GetComponent<Rigidbody>());

    one->GetComponent<Rigidbody>()->SetIsKinematic(false);
    Frame(20);
    EXPECT_LT(one->transform().position().y, -0.1f);
    EXPECT_EQ(two->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(Physics::RaycastAll(Vector3(3.2f, 5, 0), Vector3(0, -1, 0)).size(), 1u);
}

// A collider's body can change: a Rigidbody that leaves hands its colliders back as static ones, and one
// that arrives above a static collider takes it along.
TEST_F(PhysicsTest, CollidersMoveBetweenBodiesWhenRigidbodiesComeAndGo) {
    auto piece = Box("Piece", {0, 1, 0}, 0.2f, Kind::Kinematic);
    auto collider = piece->GetComponent<BoxCollider>();
    ASSERT_TRUE(collider);
    Frame();
    auto body = piece->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(collider->attachedRigidbody(), body);
    body->SetEnabled(false);
    EXPECT_FALSE(collider->inWorld() && collider->attachedRigidbody());
    Frame();
    EXPECT_TRUE(collider->inWorld());
    EXPECT_FALSE(collider->attachedRigidbody());
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0)).size(), 1u);

    auto holder = GameObject::Create("Holder");
    piece->transform().SetParent(holder->transform());
    auto falling = holder->AddComponent<Rigidbody>();
    Frame(20);
    EXPECT_EQ(collider->attachedRigidbody(), falling);
    EXPECT_LT(piece->transform().position().y, 0.5f) << "the collider falls with the new body";
    EXPECT_EQ(simulation().world().GetBodyCount(), 1);
}

// Scale: shapes take their object's world scale; a collider scaled to nothing (a hidden gem) is out of
// the world and comes back when it grows.
TEST_F(PhysicsTest, CollidersFollowTheirObjectsScale) {
    auto gem = Box("Gem", {0, 0, 0}, 1.f, Kind::Static);
    gem->transform().SetLocalScale(Vector3(0.f));
    auto big = Box("Big", {5, 0, 0}, 1.f, Kind::Static);
    big->transform().SetLocalScale(Vector3(2.f));
    Frame();
    EXPECT_TRUE(Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0)).empty());
    auto hits = Physics::RaycastAll(Vector3(5, 5, 0), Vector3(0, -1, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.f, 1e-4f);

    gem->transform().SetLocalScale(Vector3(0.5f));
    Frame();
    hits = Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.75f, 1e-4f);
}

// A mesh that encloses no volume: the collider says so at once, naming the object, and never enters the
// world.
TEST_F(PhysicsTest, MeshWithoutConvexHullIsReportedAndStaysOut) {
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    auto box = GameObject::Create("Box");
    auto piece = GameObject::Create("Flat", box->transform());
    MeshData flat;
    flat.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    auto collider = piece->AddComponent<MeshCollider>();
    collider->SetMesh(flat);
    Log::SetCapture({});
    EXPECT_FALSE(collider->hasConvexHull());
    EXPECT_FALSE(collider->hullError().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Box/Flat: mesh yields no convex hull")) << errors[0];

    Log::SetCapture([](LogLevel, std::string_view) {});
    Frame();
    Log::SetCapture({});
    EXPECT_FALSE(collider->inWorld());
    EXPECT_EQ(simulation().world().GetColliderCount(), 0);

    collider->SetMesh(Cube(0.5f));
    EXPECT_TRUE(collider->hasConvexHull());
    EXPECT_EQ(collider->hullPoints().size(), 8u);
}

// Components enabled before the simulation was installed, or while another one was, are taken in at its
// first frame.
TEST(PhysicsSimulation, TakesInWhatExistedBeforeItWasInstalled) {
    Engine engine;
    auto go = GameObject::Create("Early");
    go->AddComponent<SphereCollider>();
    engine.SetPhysics(std::make_unique<PhysicsSimulation>());
    engine.RunFrames(1);
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0)).size(), 1u);
    go->SetActive(false);
    go->SetActive(true);  // waits in the first simulation's list when it is replaced
    engine.SetPhysics(std::make_unique<PhysicsSimulation>());
    engine.RunFrames(1);
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 5, 0), Vector3(0, -1, 0)).size(), 1u);
}

}  // namespace
