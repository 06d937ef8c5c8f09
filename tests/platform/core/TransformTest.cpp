/*
 * Tests rotations and the transform hierarchy: the Euler angle convention, world values composed
 * from parent and child, reparenting, sibling order and destruction. The hierarchy cases create
 * objects, set local or world values on one side and read the other side back. Vectors are
 * compared per component within a tolerance and rotations by their dot product, since both come
 * out of float arithmetic.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

class TransformTest : public EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot is the cosine of half the angle between them, so abs brings
    // both signs to 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
}

TEST_F(TransformTest, EulerAnglesRollFirstThenPitchThenYawAndReadBackInZeroTo360) {
    struct Case {
        // `set` goes into Euler and `read` is what ToEuler must give back, wrapped: -90 reads 270,
        // 400 reads 40, 360 reads 0.
        Vector3 set, read;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-30, 400, -10}, {330, 40, 350}},
        {{0, 360, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Euler(c.set);
        // The rightmost factor acts first, so this product spells out the order in the test's
        // name.
        const Quaternion expected =
            AngleAxis(c.set.y, {0, 1, 0}) * AngleAxis(c.set.x, {1, 0, 0}) * AngleAxis(c.set.z, {0, 0, 1});
        ExpectSameRotation(q, expected);
        ExpectNear(ToEuler(q), c.read, 2e-3f);
    }
    // Straight down: roll folds into yaw, the rotation is the same.
    const Vector3 e = ToEuler(Euler(90, 30, 20));
    // At 90 degrees of pitch only yaw minus roll matters: yaw 30 with roll 20 equals yaw 10 with
    // roll 0. The angles read back may therefore differ, and the rotations are compared instead.
    ExpectSameRotation(Euler(e), Euler(90, 30, 20));
    EXPECT_NEAR(e.x, 90, 1e-2f);
}

TEST_F(TransformTest, AxesFollowTheRotationWithForwardAlongZ) {
    auto go = GameObject::Create("go");
    Transform& t = go->transform();
    ExpectNear(t.forward(), {0, 0, 1});
    t.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.right(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
    t.SetLocalEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t.forward(), {0, -1, 0});
}

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchyAndFollowAMovedParent) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", parent->transform());
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.position(), {3, 2, 3});  // local +z of a yawed parent is world +x, doubled
    ExpectNear(c.lossyScale(), {2, 2, 2});
    ExpectNear(c.eulerAngles(), {0, 90, 0});
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({0.5f, -1, 4})), {0.5f, -1, 4});
    // A direction is only rotated, while a vector also takes the parent's scale of 2; neither
    // takes its position.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    p.SetLocalPosition({0, 0, 0});  // the cached child matrix must follow
    ExpectNear(c.position(), {2, 0, 0});
    c.SetPosition({5, 5, 5});
    ExpectNear(c.position(), {5, 5, 5});
    c.SetRotation(Euler(0, 0, 0));
    ExpectNear(c.eulerAngles(), {0, 0, 0});
    // Under a parent yawed by 90, no world rotation needs a local yaw of -90, which reads as 270.
    ExpectNear(c.localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    auto parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto a = GameObject::Create("a");
    a->transform().SetLocalPosition({1, 1, 1});
    a->transform().SetParent(parent->transform());  // world kept
    ExpectNear(a->transform().position(), {1, 1, 1});
    // The parent's offset is removed, then its scale: (1 - 10) / 2 = -4.5 and 1 / 2 = 0.5.
    ExpectNear(a->transform().localPosition(), {-4.5f, 0.5f, 0.5f});
    ExpectNear(a->transform().lossyScale(), {1, 1, 1});

    auto b = GameObject::Create("b");
    b->transform().SetLocalPosition({1, 1, 1});
    b->transform().SetParent(parent->transform(), false);  // local kept
    // The same local values now pass through the parent: 10 + 1 * 2 = 12 and 1 * 2 = 2.
    ExpectNear(b->transform().position(), {12, 2, 2});

    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(parent->transform().GetChild(0), Ref<Transform>(a->transform()));
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // Two children fill indices 0 and 1, so index 2 gives an empty reference.
    EXPECT_FALSE(parent->transform().GetChild(2));

    Log::SetCapture([](LogLevel, std::string_view) {});
    parent->transform().SetParent(a->transform());  // its own child: refused
    Log::SetCapture({});
    EXPECT_FALSE(parent->transform().parent());

    a->transform().SetParent({});
    EXPECT_EQ(parent->transform().childCount(), 1);
    ExpectNear(a->transform().position(), {1, 1, 1});
    EXPECT_EQ(a->sceneName(), parent->sceneName());
}

TEST_F(TransformTest, LookAtAndLookRotation) {
    const Quaternion q = LookRotation({1, 0, 0}, {0, 1, 0});
    ExpectNear(q * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(q * Vector3(1, 0, 0), glm::normalize(glm::cross(Vector3(0, 1, 0), Vector3(1, 0, 0))));
    ExpectNear(q * Vector3(0, 1, 0), {0, 1, 0});
    // A zero direction names no heading and yields the identity.
    ExpectSameRotation(LookRotation({0, 0, 0}), kIdentityRotation);
    ExpectNear(LookRotation({0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0});  // parallel to up: still looks there

    auto go = GameObject::Create("camera");
    go->transform().SetPosition({0, 5, -5});
    go->transform().LookAt({0, 0, 0});
    ExpectNear(go->transform().forward(), glm::normalize(Vector3(0, -5, 5)));
    // The forward axis alone leaves roll open; this rules out a camera that looks the right way
    // upside down.
    EXPECT_GT(go->transform().up().y, 0.f);
}

TEST_F(TransformTest, DestroyedChildLeavesItsParentsList) {
    auto parent = GameObject::Create("parent");
    auto a = GameObject::Create("a", parent->transform());
    auto b = GameObject::Create("b", parent->transform());
    Destroy(a);
    // The list is read after a frame has run, so the test does not require the child to leave it
    // during Destroy itself.
    Frame();
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0), Ref<Transform>(b->transform()));
}

}  // namespace
