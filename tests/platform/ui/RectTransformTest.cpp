// Rect transforms: rectangles from anchors, pivots and offsets against the parent's rectangle; corners in
// world space; what is kept when the parent changes; moves made through the Transform.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Checks the rectangle arithmetic by hand-worked numbers: set a child's anchors, pivot, size delta
// and anchored position, then read back its own rectangle and its world corners. The shared parent
// is 400 x 200 with its lower-left corner at the world origin, so a child's world corners are also
// its distances from that corner. No frame or layout pass runs in between: a getter has to reflect
// the setters before it at once, including changes to the parent.
constexpr float kEps = 1e-3f;

class RectTransformTest : public testing::Test {
protected:
    // The parent has no rectangle above it, so its size delta is its whole size. With the pivot at
    // the lower-left corner, its local origin and the world origin coincide; moving that pivot
    // would shift the expected corners throughout.
    RectTransformTest() {
        // A 400 x 200 parent whose pivot is its lower-left corner, at the world origin.
        auto go = GameObject::CreateWith<RectTransform>("Parent");
        parent = RectTransformOf(*go);
        parent->SetPivot({0, 0});
        parent->SetSizeDelta({400, 200});
    }
    // Starts with the defaults, which some tests rely on: anchors and pivot at the centre, 100
    // units wide.
    Ref<RectTransform> Child() {
        return RectTransformOf(*GameObject::CreateWith<RectTransform>("Child", parent));
    }
    // Declared before the parent, so it exists when the constructor body creates objects and is
    // destroyed after the parent's reference is released.
    Engine engine;
    Ref<RectTransform> parent;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInTheParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        // Measured from the pivot: x is -pivot.x * width and y is -pivot.y * height.
        Rect rect;          // own units
        Vector2 lowerLeft;  // world corner
        Vector2 upperRight;
    };
    // Size is the anchors' span plus sizeDelta. For the margin of 10, 400 - 20 = 380 wide, and a
    // centred pivot gives x = -190. For the strip at the top, the span is 400 x 0, so sizeDelta
    // {0, 40} gives 400 x 40; its pivot sits at (200, 200), hence corners (0, 160) and (400, 200).
    const Case cases[] = {
        {"centred point, centred pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {150, 75},
         {250, 125}},
        {"lower-left point, lower-left pivot, moved",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50},
         {10, 20},
         {110, 70}},
        {"upper-right point, upper-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {-100, -50, 100, 50},
         {295, 145},
         {395, 195}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {0, 0},
         {400, 200}},
        {"stretched with a margin of 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {-190, -90, 380, 180},
         {10, 10},
         {390, 190}},
        {"stretched across, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 40},
         {0, 0},
         {-200, -40, 400, 40},
         {0, 160},
         {400, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 200}, {0, 0}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<RectTransform> rt = Child();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        const Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, kEps);
        EXPECT_NEAR(r.y, c.rect.y, kEps);
        EXPECT_NEAR(r.width, c.rect.width, kEps);
        EXPECT_NEAR(r.height, c.rect.height, kEps);
        const auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x, kEps);
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y, kEps);
        EXPECT_NEAR(corners[2].x, c.upperRight.x, kEps);
        EXPECT_NEAR(corners[2].y, c.upperRight.y, kEps);
        // Corner order: lower-left, upper-left, upper-right, lower-right.
        EXPECT_NEAR(corners[1].x, c.lowerLeft.x, kEps);
        EXPECT_NEAR(corners[1].y, c.upperRight.y, kEps);
        EXPECT_NEAR(corners[3].x, c.upperRight.x, kEps);
        EXPECT_NEAR(corners[3].y, c.lowerLeft.y, kEps);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Ref<RectTransform> rt = Child();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // Each offset is measured from its own anchor corner: the lower-left lands on (10, 20), the
    // upper-right on (400 - 30, 200 - 40).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt->offsetMin().x, 10, kEps);
    EXPECT_NEAR(rt->offsetMin().y, 20, kEps);
    EXPECT_NEAR(rt->offsetMax().x, -30, kEps);
    EXPECT_NEAR(rt->offsetMax().y, -40, kEps);
    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 10, kEps);
    EXPECT_NEAR(corners[0].y, 20, kEps);
    EXPECT_NEAR(corners[2].x, 370, kEps);
    EXPECT_NEAR(corners[2].y, 160, kEps);

    // A size along one axis with the anchors kept: the stretch stays, sizeDelta makes up the difference.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, kEps);
    // The anchors span 400, so a width of 100 needs 100 - 400 = -300.
    EXPECT_NEAR(rt->sizeDelta().x, -300, kEps);
}

TEST_F(RectTransformTest, AChildKeepsItsAnchoredPlaceWhenTheParentChangesSize) {
    Ref<RectTransform> rt = Child();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({50, 50});
    rt->SetAnchoredPosition({-10, -10});
    // The parent's pivot is its lower-left corner, so it grows right and up, carrying the child's
    // anchor to (800, 600).
    parent->SetSizeDelta({800, 600});
    const auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 790, kEps);  // still 10 from the parent's upper-right corner
    EXPECT_NEAR(corners[2].y, 590, kEps);
    EXPECT_NEAR(rt->anchoredPosition().x, -10, kEps);
}

TEST_F(RectTransformTest, AMoveThroughTheTransformBecomesTheAnchoredPosition) {
    Ref<RectTransform> rt = Child();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({10, 10});
    // The anchor point is the parent's lower-left corner, which is the parent's origin here.
    rt->SetLocalPosition(Vector3(30, 40, 5));
    EXPECT_NEAR(rt->anchoredPosition().x, 30, kEps);
    EXPECT_NEAR(rt->anchoredPosition().y, 40, kEps);
    EXPECT_NEAR(rt->localPosition().z, 5, kEps);  // z is left as set
    parent->SetPivot({0.5f, 0.5f});  // the parent's origin moves to its centre: the child's anchor with it
    EXPECT_NEAR(rt->anchoredPosition().x, 30, kEps);
    // The parent's left edge is now at local x = -200, and -200 + 30 = -170.
    EXPECT_NEAR(rt->localPosition().x, -170, kEps);
}

TEST_F(RectTransformTest, ReparentingKeepsLocalOrWorldPlaceAsAsked) {
    auto otherGo = GameObject::CreateWith<RectTransform>("Other");
    Ref<RectTransform> other = RectTransformOf(*otherGo);
    other->SetPivot({0, 0});
    other->SetSizeDelta({100, 100});
    other->SetPosition(Vector3(1000, 0, 0));

    Ref<RectTransform> kept = Child();
    kept->SetAnchoredPosition({5, 6});
    kept->SetParent(other, false);  // local values kept: the same anchored place in the new parent
    EXPECT_NEAR(kept->anchoredPosition().x, 5, kEps);
    // The new parent starts at 1000, its centre anchor is 50 further, the anchored offset adds 5
    // and half the child's width takes off 50.
    EXPECT_NEAR(kept->GetWorldCorners()[0].x, 1000 + 50 + 5 - 50, kEps);

    Ref<RectTransform> stays = Child();
    const float worldX = stays->GetWorldCorners()[0].x;
    // The pivot stays at world x = 200 while the new anchor is at 1050, so the anchored position
    // has to change to make up the difference.
    stays->SetParent(other, true);  // world place kept
    EXPECT_NEAR(stays->GetWorldCorners()[0].x, worldX, kEps);
}

TEST_F(RectTransformTest, InstantiatedCopiesKeepTheirLayout) {
    Ref<RectTransform> rt = Child();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({30, 20});
    rt->SetAnchoredPosition({7, -8});
    Ref<GameObject> copy = Instantiate(Ref<GameObject>(rt->gameObject()), Ref<Transform>(parent), false);
    ASSERT_TRUE(copy);
    Ref<RectTransform> crt = RectTransformOf(*copy);
    ASSERT_TRUE(crt);
    EXPECT_NEAR(crt->anchoredPosition().x, 7, kEps);
    EXPECT_NEAR(crt->rect().width, 30, kEps);
    // The upper-left anchor is at height 200 and the pivot is that same corner, so the offset of
    // -8 puts it at 192.
    EXPECT_NEAR(crt->GetWorldCorners()[1].y, 200 - 8, kEps);
}

}  // namespace
}  // namespace engine::ui
