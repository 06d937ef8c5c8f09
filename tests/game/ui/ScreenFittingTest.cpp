// Fitting the interface to phone shapes: the canvas adjuster's match, the safe area with the bottom margin of
// tall screens, and the layout helpers that place rectangles by their corners.

#include <gtest/gtest.h>

#include "game/ui/CanvasAdjuster.h"
#include "game/ui/LayoutRectUtils.h"
#include "game/ui/SafeArea.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace brittle {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;

// The fixture drives SafeArea and CanvasAdjuster through a pretended screen: a test sets the
// screen size and the reported safe area, builds a panel with MakePanel, runs a frame and reads
// the anchors and the match. The safe area's state is static and outlives a panel, so it is reset
// both before and after a test; the pretended screen is reset at the end too. MakePanel overwrites
// scaler, adjuster and rect, which therefore belong to the latest panel. The second fixture
// further down checks the rectangle helpers on a plain canvas, without the safe area.
class ScreenFittingTest : public testing::Test {
protected:
    ScreenFittingTest() { SafeArea::ResetForTests(); }
    ~ScreenFittingTest() override {
        engine::Screen::Reset();
        SafeArea::ResetForTests();
    }

    // A canvas (with scaler and adjuster) holding a full-screen panel with a SafeArea.
    engine::Ref<SafeArea> MakePanel(bool adjustBottom = true) {
        auto canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        // 0.5 is neither of the two results the tests expect (0 or 1), so a right match afterwards
        // proves that the adjuster wrote it.
        scaler->matchWidthOrHeight = 0.5f;
        adjuster = canvas->AddComponent<CanvasAdjuster>();
        auto panel = engine::GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
        rect = engine::ui::RectTransformOf(*panel);
        // Full stretch with no size delta: the panel's edges are then given by its anchors alone,
        // and the safe area can be read back from them as fractions of the screen.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        auto safe = panel->AddComponent<SafeArea>();  // applied at once, as on creation
        if (!adjustBottom) {
            safe->adjustBottom = false;  // a layout sets it before the creation step; here it applies again
            safe->ApplySafeArea(SafeArea::GetSafeArea());
        }
        return safe;
    }

    // Declared first, so it is destroyed last: the references below go while the engine still
    // exists.
    engine::Engine engine;
    engine::Ref<engine::ui::CanvasScaler> scaler;
    engine::Ref<CanvasAdjuster> adjuster;
    engine::Ref<RectTransform> rect;
};

TEST_F(ScreenFittingTest, PhoneShapesChooseTheMatchAndTheSafeArea) {
    // The reported area goes in, and the applied one should come out. For the tall phone the
    // bottom rises from 0 to 85 while the top stays at 2250, so the height becomes 2250 - 85 =
    // 2165.
    struct Case {
        int width, height;
        Rect reported;
        float match;
        bool isLong;
        Rect applied;
    };
    const Case cases[] = {
        // A tall phone: scale by the width; the bottom edge always 85 pixels up.
        {1080, 2340, Rect(0, 0, 1080, 2250), 0, true, Rect(0, 85, 1080, 2165)},
        // A tablet: scale by the height; the area as reported.
        {1536, 2048, Rect(0, 0, 1536, 2048), 1, false, Rect(0, 0, 1536, 2048)},
        // Exactly 9 : 16 matches the height and is not long.
        {1080, 1920, Rect(0, 40, 1080, 1840), 1, false, Rect(0, 40, 1080, 1840)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The long flag sticks once set. Without this reset the tall first case would give the
        // tablet and the 9 : 16 screen its bottom margin as well.
        SafeArea::ResetForTests();
        // The screen must be set before the panel is made, because SafeArea applies itself on
        // creation and the next check reads that result before a frame has run.
        engine::Screen::PretendSize(c.width, c.height);
        engine::Screen::PretendSafeArea(c.reported);
        engine::Ref<SafeArea> safe = MakePanel();
        EXPECT_EQ(SafeArea::isLong, c.isLong);
        EXPECT_EQ(safe->lastSafeArea, c.applied) << "applied on creation";
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_NEAR(adjuster->ratio, float(c.width) / float(c.height), 1e-6);
        // Anchors are the applied pixels divided by the screen's size. For the tall phone the
        // bottom is 85 / 2340, about 0.036, and the top 2250 / 2340, about 0.962.
        EXPECT_FLOAT_EQ(rect->anchorMin().x, c.applied.x / float(c.width));
        EXPECT_FLOAT_EQ(rect->anchorMin().y, c.applied.y / float(c.height));
        EXPECT_FLOAT_EQ(rect->anchorMax().x, c.applied.xMax() / float(c.width));
        EXPECT_FLOAT_EQ(rect->anchorMax().y, c.applied.yMax() / float(c.height));
        // The root is the canvas, so the whole tree goes at once and the next case starts without
        // the old panel.
        engine::DestroyImmediate(engine::Ref<engine::GameObject>(rect->root()->gameObject()));
    }
}

TEST_F(ScreenFittingTest, TheSafeAreaIsFollowedEveryFrameButAnEmptyOneIsNotApplied) {
    engine::Screen::PretendSize(1080, 2340);
    engine::Screen::PretendSafeArea(Rect(0, 0, 1080, 2250));
    engine::Ref<SafeArea> safe = MakePanel();
    engine.RunFrames(1);
    const Vector2 min = rect->anchorMin(), max = rect->anchorMax();

    // An area of no width. The bottom margin is still worked into it (2250 - 85 = 2165) and the
    // result is stored in lastSafeArea, but the anchors keep their last usable values.
    engine::Screen::PretendSafeArea(Rect(0, 0, 0, 2250));
    engine.RunFrames(1);
    EXPECT_EQ(safe->lastSafeArea, Rect(0, 85, 0, 2165)) << "remembered";
    EXPECT_EQ(rect->anchorMin(), min) << "not applied";
    EXPECT_EQ(rect->anchorMax(), max);

    // A usable area after the empty one is applied again: left edge at 30, top at 0 + 2200.
    engine::Screen::PretendSafeArea(Rect(30, 0, 1020, 2200));
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 30.f / 1080);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 2200.f / 2340);

    // Once long, always long: a later panel on a 9 : 16 screen keeps the bottom margin.
    engine::Screen::PretendSize(1080, 1920);
    // Asked directly, without a panel or a frame: the top stays at 1920, so the height is 1920 -
    // 85 = 1835.
    engine::Screen::PretendSafeArea(Rect(0, 0, 1080, 1920));
    EXPECT_EQ(SafeArea::GetSafeArea(), Rect(0, 85, 1080, 1835));
}

TEST_F(ScreenFittingTest, WithoutAdjustBottomTheLowerLeftAnchorStaysAtTheCorner) {
    engine::Screen::PretendSize(1080, 2340);
    // This area spans x from 20 to 1060 and y from 60 to 2250. The lower-left anchor ignores both
    // insets, and the top drops by the reported 60 to 2190, not by the 85 of the usual margin.
    engine::Screen::PretendSafeArea(Rect(20, 60, 1040, 2190));
    MakePanel(false);
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1060.f / 1080);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 2190.f / 2340) << "the top moved down by the reported bottom inset";
}

// Layout helpers on an element of an overlay canvas that is one screen pixel per unit.
class LayoutRectUtilsTest : public testing::Test {
protected:
    LayoutRectUtilsTest() {
        engine::Screen::PretendSize(1000, 2000);
        auto root = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas = root->AddComponent<engine::ui::Canvas>();
        auto go = engine::GameObject::CreateWith<RectTransform>("Box", root->transform());
        box = engine::ui::RectTransformOf(*go);
        box->SetSizeDelta({200, 100});
        // Lays the canvas out now, since these tests run no frames before they read the box.
        canvas->UpdateLayout();
    }
    ~LayoutRectUtilsTest() override { engine::Screen::Reset(); }

    // The box's corners in its parent's units.
    Rect InParent() const {
        // rect() is measured from the pivot, so adding the local position gives parent units. With
        // pivot (0.2, 0.7) a 200 x 100 box has its rect at (-40, -70). Scale and rotation are not
        // taken into account.
        const Rect r = box->rect();
        const engine::Vector3 p = box->localPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }

    engine::Engine engine;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<RectTransform> box;
};

TEST_F(LayoutRectUtilsTest, CornerPlacementsPutThatCornerOnThePoint) {
    struct Case {
        Vector2 pivot;
        void (*place)(RectTransform&, Vector2);
        Vector2 corner;  // which corner lands on the point: 0 left/bottom, 1 right/top
    };
    // Pivots away from the middle and different on the two axes show up a helper that ignores the
    // pivot or swaps the axes. For pivot (0.2, 0.7) and the left-bottom corner on (30, -40), the
    // local position must become (70, 30).
    const Case cases[] = {
        {{0.5f, 0.5f}, LayoutRectUtils::SetLeftBottomPosition, {0, 0}},
        {{0.2f, 0.7f}, LayoutRectUtils::SetLeftBottomPosition, {0, 0}},
        {{0.2f, 0.7f}, LayoutRectUtils::SetLeftTopPosition, {0, 1}},
        {{0.2f, 0.7f}, LayoutRectUtils::SetRightBottomPosition, {1, 0}},
        {{1.0f, 0.0f}, LayoutRectUtils::SetRightTopPosition, {1, 1}},
    };
    const Vector2 point(30, -40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y << " corner "
                                        << c.corner.x << "," << c.corner.y);
        // The position is set afresh for every case, with a depth of 7 that the two-dimensional
        // placement must leave alone.
        box->SetLocalPosition({0, 0, 7});
        box->SetPivot(c.pivot);
        c.place(*box, point);
        const Rect r = InParent();
        EXPECT_FLOAT_EQ(c.corner.x ? r.xMax() : r.xMin(), point.x);
        EXPECT_FLOAT_EQ(c.corner.y ? r.yMax() : r.yMin(), point.y);
        EXPECT_FLOAT_EQ(box->localPosition().z, 7) << "depth kept";
    }
    // Here the pivot itself goes to the point, so the size plays no part; the depth of 7 is left
    // from the loop.
    LayoutRectUtils::SetPivotPosition(*box, {5, 6});
    EXPECT_EQ(box->localPosition(), engine::Vector3(5, 6, 7));
}

TEST_F(LayoutRectUtilsTest, SizingKeepsThePivotInPlace) {
    box->SetPivot({0, 0});
    const Rect before = InParent();
    LayoutRectUtils::SetSize(*box, {260, 140});
    Rect after = InParent();
    EXPECT_FLOAT_EQ(after.x, before.x) << "pivot (0, 0): the lower-left corner stays";
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_EQ(LayoutRectUtils::GetSize(*box), Vector2(260, 140));

    box->SetPivot({0.5f, 0.5f});
    // Taken after the pivot change, so that the comparison below covers the resizing alone.
    const Vector2 centre = InParent().center();
    // The width grows from 260 to 300 and the height shrinks from 140 to 100: 20 units on either
    // side of the centre, which must not move.
    LayoutRectUtils::SetWidth(*box, 300);
    LayoutRectUtils::SetHeight(*box, 100);
    after = InParent();
    EXPECT_FLOAT_EQ(after.center().x, centre.x) << "pivot in the middle: grows equally on both sides";
    EXPECT_FLOAT_EQ(after.center().y, centre.y);
    EXPECT_FLOAT_EQ(LayoutRectUtils::GetWidth(*box), 300);
    EXPECT_FLOAT_EQ(LayoutRectUtils::GetHeight(*box), 100);

    // One value goes to the pivot and to both anchors.
    LayoutRectUtils::SetPivotAndAnchors(*box, {1, 0});
    EXPECT_EQ(box->pivot(), Vector2(1, 0));
    EXPECT_EQ(box->anchorMin(), Vector2(1, 0));
    EXPECT_EQ(box->anchorMax(), Vector2(1, 0));
    box->SetLocalScale({2, 3, 4});
    LayoutRectUtils::SetDefaultScale(*box);
    EXPECT_EQ(box->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(LayoutRectUtilsTest, TheScreenRectCountsFromTheTopLeft) {
    // The box at the canvas centre (the screen's): 200 x 100 around (500, 1000).
    const Rect r = LayoutRectUtils::GetScreenRect(*box, *canvas);
    // The left edge is 500 - 200 / 2 = 400. The top edge is at 1000 + 50 = 1050 counted from
    // below, which is 2000 - 1050 = 950 from above.
    EXPECT_FLOAT_EQ(r.x, 400);
    EXPECT_FLOAT_EQ(r.y, 950) << "the top edge, 950 pixels below the screen's top";
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
}

}  // namespace
}  // namespace brittle
