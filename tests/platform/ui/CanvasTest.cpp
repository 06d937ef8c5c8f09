// Canvases and their scaler: the scale factor on the game's phone shapes, the canvas rectangle in canvas
// units, world space of an overlay canvas as screen pixels, and the order canvases draw in.

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace engine::ui::test {
namespace {

constexpr float kEps = 1e-3f;

TEST(CanvasScalerTest, TheScaleFollowsTheWidthTheHeightOrABlendOfBoth) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Vector2 reference{1080, 1920};
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},               // the reference phone
        {{1080, 2340}, 0.0f, 1.0f},               // a tall phone keeps its width (the extra is height)
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},  //   or scales by its height
        {{1536, 2048}, 1.0f, 2048.0f / 1920.0f},  // a tablet matches its height
        {{1536, 2048}, 0.0f, 1536.0f / 1080.0f},
        {{540, 960}, 0.0f, 0.5f},  // half the reference either way
        {{540, 960}, 1.0f, 0.5f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // halfway: the geometric mean of 2 and 1
        {{1080, 1920}, 7.0f, 1.0f},             // a match outside 0..1 is limited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(CanvasScaler::ScaleFor(c.screen, reference, c.match), c.scale, kEps);
    }
    EXPECT_EQ(CanvasScaler::ScaleFor({0, 0}, reference, 0), 1.0f);
}

class TallScreenTest : public UiTest {
protected:
    TallScreenTest() : UiTest(1080, 2340) {}
};

TEST_F(TallScreenTest, TheCanvasIsTheScreenInCanvasUnitsAndItsWorldIsScreenPixels) {
    Ref<Canvas> canvas = MakeCanvas("Canvas");
    auto scaler = canvas->GetComponent<CanvasScaler>();
    ASSERT_TRUE(scaler);
    scaler->matchWidthOrHeight = 1;  // scale by height: 2340 / 1920
    canvas->UpdateLayout();
    const float scale = 2340.0f / 1920.0f;
    EXPECT_NEAR(canvas->scaleFactor(), scale, kEps);
    const Rect r = canvas->rectTransform()->rect();
    EXPECT_NEAR(r.width, 1080 / scale, kEps);
    EXPECT_NEAR(r.height, 1920, kEps);

    // A 100 x 100 unit box in the upper-right corner covers 100 * scale pixels there.
    Ref<RectTransform> box = MakeRect("Box", Ref<Transform>(canvas->transform()), {1, 1}, {0, 0}, {100, 100});
    const auto corners = box->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1080, kEps);
    EXPECT_NEAR(corners[2].y, 2340, kEps);
    EXPECT_NEAR(corners[0].x, 1080 - 100 * scale, 1e-2f);
    EXPECT_NEAR(corners[0].y, 2340 - 100 * scale, 1e-2f);

    // The screen changes (the player turned a tablet, a window was resized): the next pass follows it.
    Screen::PretendSize(1536, 2048);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(box->GetWorldCorners()[2].x, 1536, kEps);
    EXPECT_NEAR(canvas->scaleFactor(), 2048.0f / 1920.0f, kEps);
}

TEST_F(TallScreenTest, ACameraCanvasLiesOnTheCamerasPlaneAndProjectsLikeAnOverlay) {
    auto camGo = GameObject::Create("Camera");
    camGo->transform().SetPosition(Vector3(0, 2, -10));
    Ref<Camera> camera = camGo->AddComponent<Camera>();
    Ref<Canvas> canvas = MakeCanvas("CameraCanvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    canvas->UpdateLayout();
    EXPECT_TRUE(canvas->usesCamera());
    EXPECT_NEAR(canvas->transform().position().z, -5, kEps);
    Ref<RectTransform> box =
        MakeRect("Box", Ref<Transform>(canvas->transform()), {0, 0}, {100, 200}, {50, 50});
    const Vector3 screen = canvas->WorldToScreenPoint(box->GetWorldCorners()[0]);
    EXPECT_NEAR(screen.x, 100, 0.05f);  // canvas units are pixels at scale 1 (match width, 1080 wide)
    EXPECT_NEAR(screen.y, 200, 0.05f);
    EXPECT_NEAR(screen.z, 5, 1e-3f);
}

TEST_F(TallScreenTest, CanvasesDrawBySortingOrderThenByWhenTheyWereEnabled) {
    Ref<Canvas> top = MakeCanvas("Top", 10);
    Ref<Canvas> low = MakeCanvas("Low", -1);
    Ref<Canvas> second = MakeCanvas("Second", 0);
    Ref<Canvas> first = MakeCanvas("First", 0);
    // A canvas inside another is part of it, not a root.
    auto nestedGo = GameObject::CreateWith<RectTransform>("Nested", Ref<Transform>(top->transform()));
    nestedGo->AddComponent<Canvas>()->sortingOrder = 100;
    std::vector<std::string> names;
    for (const Ref<Canvas>& c : Canvas::RootCanvasesInDrawOrder()) names.push_back(c->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "Second", "First", "Top"}));
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);  // enabled again: now after First
    names.clear();
    for (const Ref<Canvas>& c : Canvas::RootCanvasesInDrawOrder()) names.push_back(c->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "First", "Second", "Top"}));
}

TEST_F(TallScreenTest, CanvasGroupsMultiplyTheirAlphaDownAndCanIgnoreTheirParents) {
    Ref<Canvas> canvas = MakeCanvas("Canvas");
    Ref<RectTransform> outer = MakeStretched("Outer", Ref<Transform>(canvas->transform()));
    Ref<RectTransform> inner = MakeStretched("Inner", Ref<Transform>(*outer));
    Ref<RectTransform> leaf = MakeStretched("Leaf", Ref<Transform>(*inner));
    auto outerGroup = outer->gameObject().AddComponent<CanvasGroup>();
    auto innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    innerGroup->alpha = 0.4f;
    outerGroup->interactable = false;
    EXPECT_NEAR(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.2f, kEps);
    EXPECT_FALSE(CanvasGroup::EffectOn(leaf->gameObject()).interactable);
    EXPECT_TRUE(CanvasGroup::EffectOn(leaf->gameObject()).blocksRaycasts);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.4f, kEps);
    EXPECT_TRUE(CanvasGroup::EffectOn(leaf->gameObject()).interactable);
    innerGroup->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_NEAR(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.5f, kEps);
}

}  // namespace
}  // namespace engine::ui::test
