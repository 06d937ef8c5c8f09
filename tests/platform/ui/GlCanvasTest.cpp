// A canvas drawn by the real GL renderer on the offscreen driver: a panel, a button and a line of text. The
// text's pixels are compared with the glyph atlas: every glyph must land where the layout puts it, pixel
// for pixel, with its coverage as rasterized (sharp edges, no blur). The picture is saved as
// ui_offscreen.png in the build folder for a person to look at.

#include "GlTestWindow.h"
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"
#include "platform/window/Window.h"

namespace engine::ui {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class GlCanvasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sWindow = CreateTestWindow(kWidth, kHeight, &sError);
    }
    static void TearDownTestSuite() { sWindow.reset(); }

    void SetUp() override {
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        Screen::Reset();
        Screen::SetWindowSize(sWindow->DrawableWidth(), sWindow->DrawableHeight());
        mPreviousRoot = Resources::contentRoot();
        Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        std::string error;
        engine = std::make_unique<Engine>();
        render = InstallGlRenderer(*engine, &error);
        ASSERT_TRUE(render) << error;
        RegisterSpriteLoader();
    }
    void TearDown() override {
        engine.reset();
        CanvasDrawing::ResetContexts();
        Screen::Reset();
        Resources::SetContentRoot(mPreviousRoot);
    }

    static Ref<RectTransform> Rect(const std::string& name, const Ref<Transform>& parent, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
        Ref<RectTransform> rt = RectTransformOf(*GameObject::CreateWith<RectTransform>(name, parent));
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static inline std::unique_ptr<Window> sWindow;
    static inline std::string sError;
    std::unique_ptr<Engine> engine;
    SceneRenderSystem* render = nullptr;
    std::filesystem::path mPreviousRoot;
};

int Gray(Color32 c) {
    return (c.r + c.g + c.b) / 3;
}

TEST_F(GlCanvasTest, APanelAButtonAndSharpTextWhereTheLayoutPutsIt) {
    // A screen of 540 x 960 under the game's 1080 x 1920 reference: half a pixel per canvas unit.
    auto canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    auto canvas = canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    const Ref<Transform> root(canvasGo->transform());

    auto backdrop =
        Rect("Backdrop", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920})->gameObject().AddComponent<Image>();
    backdrop->color = Color(0.08f, 0.08f, 0.12f, 1);

    auto panel = Rect("Panel", root, {0.5f, 0.5f}, {0, 200}, {900, 700})->gameObject().AddComponent<Image>();
    panel->SetSprite("panel_window");
    panel->type = ImageType::Sliced;

    Ref<RectTransform> buttonRect = Rect("Button", root, {0.5f, 0.5f}, {0, -500}, {480, 160});
    auto buttonImage = buttonRect->gameObject().AddComponent<Image>();
    buttonImage->SetSprite("button_primary");
    buttonImage->type = ImageType::Sliced;
    buttonRect->gameObject().AddComponent<Button>();

    // White text on the dark backdrop, between the panel and the button.
    Ref<RectTransform> labelRect = Rect("Label", root, {0.5f, 0.5f}, {0, -250}, {900, 160});
    auto label = labelRect->gameObject().AddComponent<Text>();
    label->SetText("Brittle: tap to break!");
    label->fontSize = 72;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAlignment::MiddleCenter;
    label->color = Color(1, 1, 1, 1);

    engine->RunFrame(Engine::kDefaultFrameTime);
    engine::Image picture;
    std::string error;
    ASSERT_TRUE(render->renderer().ReadPixels(picture, &error)) << error;
    ASSERT_EQ(picture.width, kWidth);
    const std::string png = std::string(BRITTLE_CONTENT_DIR) + "/../ui_offscreen.png";
    EXPECT_TRUE(WritePng(png, picture, &error)) << error;

    auto pixel = [&](int x, int y) { return picture.At(x, picture.height - 1 - y); };  // y from the bottom
    // The button's middle shows its picture, not the backdrop.
    const Vector2 buttonCentre{kWidth / 2.0f, kHeight / 2.0f - 250};
    EXPECT_GT(std::abs(Gray(pixel(int(buttonCentre.x), int(buttonCentre.y))) - Gray(pixel(5, 5))), 30);
    // The panel's middle likewise.
    EXPECT_NE(pixel(kWidth / 2, kHeight / 2 + 100), pixel(5, 5));

    // The text, glyph by glyph, against the atlas: expected = backdrop blended toward white by coverage.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    const auto corners = labelRect->GetWorldCorners();
    const int left = int(std::round(corners[1].x)),
              top = int(std::round(corners[1].y));  // upper-left, pixels
    const int background = Gray(pixel(5, 5));
    auto compareText = [&](const char* what) {
        SCOPED_TRACE(what);
        const TextLayoutResult& layout = label->LayoutAt(0.5f);
        ASSERT_FALSE(layout.quads.empty());
        const GlyphAtlas& atlas = UiFonts::Atlas();
        // The glyphs' coverage composed on screen pixels, as blending draws them (neighbours may overlap).
        std::map<std::pair<int, int>, float> alpha;
        long long inkPixels = 0, midPixels = 0;
        for (const GlyphQuad& q : layout.quads) {
            if (q.width <= 0) continue;
            const AtlasPage& page = atlas.page(q.page);
            const int ax = int(std::round(q.u0 * float(page.width)));
            const int ay = int(std::round(q.v0 * float(page.height)));
            ASSERT_EQ(q.x, std::round(q.x)) << "glyph placed between pixels";
            for (int gy = 0; gy < int(q.height); ++gy) {
                for (int gx = 0; gx < int(q.width); ++gx) {
                    const int coverage = page.pixels[size_t(ay + gy) * size_t(page.width) + size_t(ax + gx)];
                    // The pixel row under the glyph's row gy (screen rows count from the bottom).
                    float& a = alpha[{left + int(q.x) + gx, top - int(q.y) - gy - 1}];
                    a = a + coverage / 255.0f * (1.0f - a);
                    if (coverage > 250) ++inkPixels;
                    if (coverage > 60 && coverage < 195) ++midPixels;
                }
            }
        }
        long long totalError = 0;
        int worst = 0;
        for (const auto& [at, a] : alpha) {
            const int expected = int(std::lround(float(background) + float(255 - background) * a));
            const int diff = std::abs(Gray(pixel(at.first, at.second)) - expected);
            worst = std::max(worst, diff);
            totalError += diff;
        }
        ASSERT_GT(alpha.size(), 1000u);
        EXPECT_LT(double(totalError) / double(alpha.size()), 2.0) << "text drawn off its pixels or blurred";
        EXPECT_LE(worst, 8);
        // Sharp: most of a bold glyph's pixels are full ink, few are in between.
        EXPECT_GT(inkPixels, 3 * midPixels);
    };
    compareText("first frame: the atlas page uploaded whole");

    // New glyphs in a later frame reach the GPU through the page's changed part only.
    label->SetText("Gems 0123456789 QXZ?");
    engine->RunFrame(Engine::kDefaultFrameTime);
    ASSERT_TRUE(render->renderer().ReadPixels(picture, &error)) << error;
    compareText("second frame: the changed part of the page uploaded");
    // Nothing drawn outside the label's rectangle but the backdrop (between the label and the button).
    EXPECT_NEAR(Gray(pixel(kWidth / 2, int(buttonCentre.y) + 60)), background, 2);
}

}  // namespace
}  // namespace engine::ui
