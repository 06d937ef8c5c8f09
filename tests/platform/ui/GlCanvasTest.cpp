// A canvas drawn by the real GL renderer on the offscreen driver: a panel, a button and a line of text. The
// text's pixels are compared with the glyph atlas: every glyph must land where the layout puts it, with the
// coverage its distance field gives at that size (sharp edges, no blur). The picture is saved as
// ui_offscreen.png in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "GlTestWindow.h"
#include "platform/engine/Engine.h"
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
    static void SetUpTestSuite() { sWindow = CreateTestWindow(kWidth, kHeight, &sError); }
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
        // What the text shader gives each pixel, from the distance field (its CPU twin).
        const float texelsPerPixel = float(Font::kDistanceFieldSize) / float(layout.fontSize);
        for (const GlyphQuad& q : layout.quads) {
            if (q.width <= 0) continue;
            const AtlasPage& page = atlas.page(q.page);
            for (int row = int(std::floor(q.y)); row < int(std::ceil(q.y + q.height)); ++row) {
                for (int column = int(std::floor(q.x)); column < int(std::ceil(q.x + q.width)); ++column) {
                    const float fx = q.u0 * float(page.width) + (float(column) + 0.5f - q.x) * texelsPerPixel;
                    const float fy = q.v0 * float(page.height) + (float(row) + 0.5f - q.y) * texelsPerPixel;
                    const float coverage = DistanceFieldCoverage(page, fx, fy, texelsPerPixel);
                    // The pixel row under the glyph's row (screen rows count from the bottom).
                    float& a = alpha[{left + column, top - row - 1}];
                    a = a + coverage * (1.0f - a);
                    if (coverage > 250.0f / 255) ++inkPixels;
                    if (coverage > 60.0f / 255 && coverage < 195.0f / 255) ++midPixels;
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
        EXPECT_LE(worst, 12);  // the GPU weighs bilinear samples to 8 bits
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

// One label at the sizes the game shows (a window's line, a title, the countdown's word and its largest
// frame) drawn from the distance fields, against today's drawing of the same glyphs: FreeType's coverage
// bitmap at that very size put where the layout puts the glyph. Mean and worst difference per size; the
// two pictures are written side by side (gl-text-<size>.png: ours above) to be looked at.
TEST_F(GlCanvasTest, TextAtEverySizeMatchesTheGlyphsRasterizedAtThatSize) {
    auto canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {float(kWidth), float(kHeight)};  // one pixel per canvas unit
    const Ref<Transform> root(canvasGo->transform());
    Rect("Backdrop", root, {0.5f, 0.5f}, {0, 0}, {float(kWidth), float(kHeight)})
        ->gameObject()
        .AddComponent<Image>()
        ->color = Color(0, 0, 0, 1);
    Ref<RectTransform> labelRect =
        Rect("Label", root, {0, 1}, {4, -4}, {float(kWidth) - 8, float(kHeight) - 8});
    auto label = labelRect->gameObject().AddComponent<Text>();
    label->horizontalOverflow = HorizontalWrap::Overflow;
    label->color = Color(1, 1, 1, 1);
    const FontSet& fonts = *UiFonts::Get(FontStyle::Regular);
    for (const auto& [size, text] : std::vector<std::pair<int, std::string>>{
             {28, "Tap the piggy bank! Gems 0123"}, {64, "Level 12 Ag"}, {200, "Go!"}, {449, "3"}}) {
        SCOPED_TRACE(size);
        label->fontSize = size;
        label->SetText(text);
        engine->RunFrame(Engine::kDefaultFrameTime);
        engine::Image picture;
        std::string error;
        ASSERT_TRUE(render->renderer().ReadPixels(picture, &error)) << error;
        const TextLayoutResult& layout = label->LayoutAt(1.0f);
        ASSERT_EQ(layout.fontSize, size);
        // Today's: coverage bitmaps at the size, each at its pen position rounded as the layout rounds it.
        std::vector<float> today(size_t(kWidth) * size_t(kHeight), 0.0f);
        const float fieldScale = float(size) / float(Font::kDistanceFieldSize);
        int inkRight = 0, inkBottom = 0;
        for (const GlyphQuad& q : layout.quads) {
            const GlyphRef ref = fonts.Lookup(q.codePoint);
            Font& font = fonts.font(ref.font);
            const AtlasGlyph& field = UiFonts::Atlas().Get(font, ref.glyph);
            const float penX = q.x - float(field.left) * fieldScale,
                        baseline = q.y + float(field.top) * fieldScale;
            const GlyphBitmap g = font.Rasterize(ref.glyph, size);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const int px = 4 + int(std::lround(penX)) + g.left + x,
                              py = 4 + int(std::lround(baseline)) - g.top + y;
                    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                    float& a = today[size_t(py) * size_t(kWidth) + size_t(px)];
                    a = a + float(g.pixels[size_t(y * g.width + x)]) / 255.0f * (1.0f - a);
                    inkRight = std::max(inkRight, px + 1), inkBottom = std::max(inkBottom, py + 1);
                }
        }
        double total = 0;
        int worst = 0, count = 0;
        engine::Image sideBySide;
        sideBySide.width = inkRight + 4;
        sideBySide.height = 2 * (inkBottom + 4);
        sideBySide.pixels.assign(size_t(sideBySide.width) * size_t(sideBySide.height) * 4, 0);
        for (int y = 0; y < inkBottom + 4; ++y)
            for (int x = 0; x < inkRight + 4; ++x) {
                const int ours = Gray(picture.At(x, y));
                const int theirs = int(std::lround(255.0f * today[size_t(y) * size_t(kWidth) + size_t(x)]));
                if (ours > 0 || theirs > 0) {
                    total += std::abs(ours - theirs);
                    worst = std::max(worst, std::abs(ours - theirs));
                    ++count;
                }
                sideBySide.Set(x, y, {uint8_t(ours), uint8_t(ours), uint8_t(ours), 255});
                sideBySide.Set(x, y + inkBottom + 4,
                               {uint8_t(theirs), uint8_t(theirs), uint8_t(theirs), 255});
            }
        ASSERT_GT(count, 100);
        const double mean = total / double(count) / 255.0;
        std::printf("  %3d px: mean difference %.3f over %d inked pixels, worst %d of 255\n", size, mean,
                    count, worst);
        WritePng(std::string(BRITTLE_CONTENT_DIR) + "/../gl-text-" + std::to_string(size) + ".png",
                 sideBySide, &error);
        // Within a part of a pixel along the edges (today's bitmaps are hinted vertically, the fields not).
        EXPECT_LT(mean, size < 40 ? 0.2 : 0.12);
    }
}

// A picture of the interface art gives its pixels up once its texture has them, and the next renderer still
// draws it, read from its file again; a picture made in the run has no file and keeps its pixels.
TEST_F(GlCanvasTest, PicturesLetGoOfTheirPixelsOnceUploadedAndTheNextRendererStillDrawsThem) {
    const std::shared_ptr<const Sprite> art = Resources::Load<Sprite>("button_primary");
    ASSERT_TRUE(art && !art->image.pixels.empty());
    const int artWidth = art->image.width;
    auto made = std::make_shared<Sprite>();
    made->name = "made";
    made->image.width = made->image.height = 4;
    for (int i = 0; i < 16; ++i) made->image.pixels.insert(made->image.pixels.end(), {40, 200, 90, 255});

    // The middle of each picture, drawn by the current renderer.
    auto draw = [&] {
        auto canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>()->referenceResolution = {float(kWidth), float(kHeight)};
        const Ref<Transform> root(canvasGo->transform());
        Rect("Art", root, {0.5f, 0.5f}, {-100, 0}, {160, 160})
            ->gameObject()
            .AddComponent<Image>()
            ->SetSprite(art);
        Rect("Made", root, {0.5f, 0.5f}, {100, 0}, {160, 160})
            ->gameObject()
            .AddComponent<Image>()
            ->SetSprite(made);
        engine->RunFrame(Engine::kDefaultFrameTime);
        engine::Image picture;
        std::string error;
        EXPECT_TRUE(render->renderer().ReadPixels(picture, &error)) << error;
        const int y = picture.height - 1 - kHeight / 2;
        return std::pair{picture.At(kWidth / 2 - 100, y), picture.At(kWidth / 2 + 100, y)};
    };
    const auto [artFirst, madeFirst] = draw();
    EXPECT_NE(artFirst, (Color32{255, 255, 255, 255})) << "drawn with its picture, not white";
    EXPECT_EQ(madeFirst, (Color32{40, 200, 90, 255}));
    EXPECT_TRUE(art->image.pixels.empty());
    EXPECT_EQ(art->image.width, artWidth) << "its size stays";
    EXPECT_EQ(made->image.pixels.size(), 64u);

    engine.reset();
    CanvasDrawing::ResetContexts();
    engine = std::make_unique<Engine>();
    std::string error;
    render = InstallGlRenderer(*engine, &error);
    ASSERT_TRUE(render) << error;
    const auto [artNext, madeNext] = draw();
    EXPECT_EQ(artNext, artFirst);
    EXPECT_EQ(madeNext, madeFirst);
}

}  // namespace
}  // namespace engine::ui
