// What the canvases give the renderer (null renderer): batches in screen pixels in canvas and hierarchy
// order, colours with canvas-group alpha, sprites as textures, nine-sliced and filled images (radial too),
// clipping, and text quads from the glyph atlas laid out again only when something changed.

#include <cmath>
#include <limits>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"

namespace engine::ui::test {
namespace {

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles count twice, which lets a match with the rectangle's area reveal doubled pieces as
// well as gaps. An empty index list gives 0.
float Area(const OverlayBatch& b) {
    float area = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const Vector2 p0 = b.vertices[b.indices[i]].position, p1 = b.vertices[b.indices[i + 1]].position,
                      p2 = b.vertices[b.indices[i + 2]].position;
        area += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return area;
}

// Starts inside out, so the first vertex replaces all four limits; a batch without vertices leaves
// it that way.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Box Bounds(const OverlayBatch& b) {
    Box box;
    for (const OverlayVertex& v : b.vertices) {
        box.x0 = std::min(box.x0, v.position.x);
        box.y0 = std::min(box.y0, v.position.y);
        box.x1 = std::max(box.x1, v.position.x);
        box.y1 = std::max(box.y1, v.position.y);
    }
    return box;
}

class CanvasDrawingTest : public UiTest {
protected:
    CanvasDrawingTest() {
        canvas = MakeCanvas("Canvas");
        root = Ref<Transform>(canvas->transform());
    }
    // Runs a frame before reading, so changes made to the scene since the last call show up. The
    // result refers to the renderer's own record of the last frame, so tests call this again after
    // a change instead of keeping an older batch.
    const std::vector<OverlayBatch>& Overlays() {
        Frame();
        return render->lastFrame().overlays;
    }
    Ref<Canvas> canvas;
    Ref<Transform> root;
};

TEST_F(CanvasDrawingTest, AnImageIsAQuadInScreenPixelsInItsColour) {
    Ref<Image> image = MakeImage("Red", root, {0, 0}, {100, 200}, {300, 100});
    image->color = Color(1, 0, 0, 1);
    const auto& overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    const OverlayBatch& b = overlays[0];
    EXPECT_EQ(b.texture, nullptr);
    ASSERT_EQ(b.vertices.size(), 4u);
    // Two triangles share the four corners, hence six indices.
    EXPECT_EQ(b.indices.size(), 6u);
    const Box box = Bounds(b);
    EXPECT_FLOAT_EQ(box.x0, 100);
    EXPECT_FLOAT_EQ(box.y0, 200);
    EXPECT_FLOAT_EQ(box.x1, 400);
    EXPECT_FLOAT_EQ(box.y1, 300);
    EXPECT_EQ(b.vertices[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(Area(b), 300 * 100);

    // A sprite by resource path becomes a texture; its uv runs over the whole picture.
    image->SetSprite("Windows/Icons/icon_coin");
    ASSERT_NE(image->sprite(), nullptr);
    image->SetNativeSize();
    // The native size replaces the width of 300 given above with the picture's own.
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 128);
    const OverlayBatch& textured = Overlays().at(0);
    ASSERT_NE(textured.texture, nullptr);
    EXPECT_EQ(textured.texture->Width(), 128);
    // Vertex 0 is the lower-left corner and vertex 2 the one diagonally opposite, so these two pin
    // the whole uv range.
    EXPECT_EQ(textured.vertices[0].uv, Vector2(0, 0));
    EXPECT_EQ(textured.vertices[2].uv, Vector2(1, 1));
}

TEST_F(CanvasDrawingTest, ASpritePathThatNamesNoPictureLeavesAPlainImageAndSaysWhy) {
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Ref<Image> image = MakeImage("Icon", root, {0, 0}, {0, 0}, {64, 64});
    image->SetSprite("Windows/Icons/window_nothing_icon");
    // The capture writes to a local vector, so it is taken off as soon as the call under test is
    // done.
    Log::SetCapture({});
    EXPECT_EQ(image->sprite(), nullptr);
    // The path is kept although no sprite came of it.
    EXPECT_EQ(image->spritePath(), "Windows/Icons/window_nothing_icon");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("Windows/Icons/window_nothing_icon"), std::string::npos);
    EXPECT_EQ(Overlays().at(0).texture, nullptr);  // drawn as a plain rectangle in its colour
}

TEST_F(CanvasDrawingTest, CanvasGroupAlphaMultipliesAndInvisibleThingsDrawNothing) {
    Ref<RectTransform> window = MakeStretched("Window", root);
    auto group = window->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Ref<Image> image = MakeImage("Half", Ref<Transform>(*window), {0, 0}, {0, 0}, {10, 10});
    image->color = Color(1, 1, 1, 0.5f);
    // Group and image alpha multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(Overlays().at(0).vertices[0].color.a, 64);  // 0.25 of 255
    group->alpha = 0;
    EXPECT_TRUE(Overlays().empty());
    // Restores full alpha, so that only the zero width can explain the empty result below.
    group->alpha = 1;
    image->rectTransform()->SetSizeDelta({0, 10});  // no area
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(CanvasDrawingTest, BatchesFollowCanvasOrderThenHierarchyAndShareTexturesWhileTheyCan) {
    // Made and filled before the other images, so creation order alone would put it first; the
    // sorting order of 3 has to move it last.
    Ref<Canvas> top = MakeCanvas("Top", 3);
    MakeImage("OnTop", Ref<Transform>(top->transform()), {0, 0}, {0, 0}, {5, 5});
    MakeImage("A", root, {0, 0}, {10, 0}, {10, 10});
    MakeImage("B", root, {0, 0}, {20, 0}, {10, 10});  // same (no) texture as A: same batch
    MakeImage("Sprite", root, {0, 0}, {30, 0}, {10, 10})->SetSprite("icon_gem");
    // Has no texture, like A and B, but joining their batch would draw it before the sprite that
    // precedes it in the hierarchy. The batches are therefore A with B, Sprite, C, and OnTop.
    MakeImage("C", root, {0, 0}, {40, 0}, {10, 10});
    const auto& overlays = Overlays();
    ASSERT_EQ(overlays.size(), 4u);
    EXPECT_EQ(overlays[0].vertices.size(), 8u);  // A and B
    EXPECT_FLOAT_EQ(Bounds(overlays[0]).x0, 10);
    EXPECT_NE(overlays[1].texture, nullptr);
    EXPECT_FLOAT_EQ(Bounds(overlays[2]).x0, 40);
    EXPECT_FLOAT_EQ(Bounds(overlays[3]).x1, 5);  // the higher sorting order last, over the rest
    top->sortingOrder = -10;                     // now under the other canvas, from this frame on
    EXPECT_FLOAT_EQ(Bounds(Overlays().at(0)).x1, 5);
}

TEST_F(CanvasDrawingTest, NineSlicedImagesKeepTheirBordersAndFilledImagesShowTheirPart) {
    Ref<Image> panel = MakeImage("Panel", root, {0, 0}, {100, 100}, {400, 300});
    panel->SetSprite("panel_window");
    ASSERT_NE(panel->sprite(), nullptr);
    const SpriteBorder border = panel->sprite()->border;
    ASSERT_FALSE(border.empty());
    panel->type = ImageType::Sliced;
    {
        const OverlayBatch& b = Overlays().at(0);
        // The pieces share no vertices: each of the nine has its own four, since uv and position
        // stretch differently from piece to piece.
        EXPECT_EQ(b.vertices.size(), 9u * 4u);
        EXPECT_FLOAT_EQ(Area(b), 400 * 300);
        // The lower-left piece is the border's size in pixels, with the picture's lower-left corner.
        EXPECT_FLOAT_EQ(b.vertices[0].position.x, 100);
        bool cornerFound = false;
        // Looks the corner piece up by position, so the test does not depend on the order of the
        // pieces; the flag makes a missing corner fail instead of skipping the checks.
        for (size_t q = 0; q < 9; ++q) {
            const OverlayVertex* v = &b.vertices[q * 4];
            if (v[0].position == Vector2(100, 100)) {
                cornerFound = true;
                EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, float(border.left));
                EXPECT_FLOAT_EQ(v[2].position.y - v[0].position.y, float(border.bottom));
                EXPECT_FLOAT_EQ(v[0].uv.y, 0.0f);
            }
        }
        EXPECT_TRUE(cornerFound);
    }
    panel->fillCenter = false;
    // Only the middle piece goes; the eight around it stay.
    EXPECT_EQ(Overlays().at(0).vertices.size(), 8u * 4u);

    panel->type = ImageType::Filled;
    panel->fillMethod = FillMethod::Horizontal;
    panel->SetFillAmount(0.4f);
    {
        const OverlayBatch& b = Overlays().at(0);
        // 0.4 of the width of 400 is 160. The uv is cut at the same fraction, so the picture is
        // cropped and not squeezed.
        EXPECT_FLOAT_EQ(Bounds(b).x1, 100 + 160);
        EXPECT_FLOAT_EQ(b.vertices[2].uv.x, 0.4f);
    }
    panel->fillMethod = FillMethod::Vertical;
    panel->fillOrigin = 1;  // from the top
    // 0.4 of the height of 300 is 120, measured down from the top edge at 400, so the lowest drawn
    // y is 280.
    EXPECT_FLOAT_EQ(Bounds(Overlays().at(0)).y0, 100 + 300 - 120);
    // Amounts above 1 are clamped when set, and the getter returns the clamped value.
    panel->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(panel->fillAmount(), 1.0f);

    // Radial from the top, clockwise: a quarter is the upper-right quarter, a half the right half.
    panel->fillMethod = FillMethod::Radial360;
    // The origin is read according to the fill method: the top is 2 here, while it was 1 for the
    // vertical fill.
    panel->fillOrigin = 2;
    panel->fillClockwise = true;
    panel->SetFillAmount(0.25f);
    {
        const OverlayBatch& b = Overlays().at(0);
        EXPECT_NEAR(Area(b), 400 * 300 / 4.0f, 0.5f);
        // The panel spans 100 to 500 by 100 to 400, so its centre, where the sweep turns, is (300,
        // 250).
        EXPECT_NEAR(Bounds(b).x0, 300, 1e-3f);
        EXPECT_NEAR(Bounds(b).y0, 250, 1e-3f);
    }
    panel->SetFillAmount(0.5f);
    EXPECT_NEAR(Area(Overlays().at(0)), 400 * 300 / 2.0f, 0.5f);
    EXPECT_NEAR(Bounds(Overlays().at(0)).x0, 300, 1e-3f);
    // Past the bottom by 36 degrees: the right half and a triangle of the lower-left quarter (by angle, not
    // by area, as a clock hand sweeps).
    panel->SetFillAmount(0.6f);
    // 0.6 of a turn is 216 degrees, 36 past the bottom. The hand meets the bottom edge 150 *
    // tan(36°), about 109, left of the centre, still short of the corner at 200, so the extra part
    // is one triangle of about 8174 on top of 60000.
    EXPECT_NEAR(Area(Overlays().at(0)), 400 * 300 / 2.0f + 0.5f * 150 * 150 * std::tan(0.2f * 3.14159265f),
                1.0f);
    panel->fillClockwise = false;
    // The same 216 degrees swept the other way take in the whole left half, so the left edge is
    // reached; clockwise the drawing would end near x = 191.
    EXPECT_NEAR(Bounds(Overlays().at(0)).x0, 100, 1e-3f);
    panel->SetFillAmount(0);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(CanvasDrawingTest, ARectMaskClipsWhatIsBelowIt) {
    Ref<RectTransform> view = MakeRect("View", root, {0, 0}, {50, 60}, {300, 200});
    view->gameObject().AddComponent<RectMask>();
    // Reaches past the view on both sides, from x = -50 to 550 on screen, so it needs clipping.
    MakeImage("Inside", Ref<Transform>(*view), {0, 0}, {-100, 0}, {600, 200});
    const OverlayBatch& b = Overlays().at(0);
    ASSERT_TRUE(b.scissor.has_value());
    // The clip is the view's own rectangle as x, y, width and height, handed over as a scissor.
    EXPECT_EQ(*b.scissor, (PixelRect{50, 60, 300, 200}));
}

TEST_F(CanvasDrawingTest, TextIsLaidOutInItsRectangleOnWholePixelsAndOnlyWhenSomethingChanged) {
    Ref<RectTransform> rt = MakeRect("Label", root, {0, 0}, {100.3f, 500.6f}, {300, 200});
    auto text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 40;
    text->SetText("The hammer strikes the piggy bank");
    const auto& overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    const OverlayBatch& b = overlays[0];
    ASSERT_NE(b.texture, nullptr);
    EXPECT_EQ(b.texture->Desc().format, TextureFormat::Alpha8);
    const TextLayoutResult& layout = text->LayoutAt(1.0f);
    EXPECT_GT(layout.lines.size(), 1u);  // wrapped in 300 units
    EXPECT_EQ(b.vertices.size(), layout.quads.size() * 4);
    EXPECT_GT(b.distanceFieldSpread, 0.0f);
    // The quads carry the distance field's margin beyond the ink.
    const float margin = float(Font::kDistanceFieldSpread) * 40.0f / float(Font::kDistanceFieldSize);
    const Box box = Bounds(b);
    EXPECT_GE(box.x0, 100.0f - margin);
    EXPECT_LE(box.x1, 400.6f + margin);
    EXPECT_LE(box.y1, 700.6f + 1 + margin);
    // The block's top-left is on a whole pixel: the layout's positions are offsets from a pixel corner.
    for (size_t i = 0; i < b.vertices.size(); ++i) {
        const OverlayVertex& v = b.vertices[i];
        const GlyphQuad& q = layout.quads[i / 4];
        const float ox =
            std::abs(v.position.x - q.x - 100.0f) < std::abs(v.position.x - q.x - q.width - 100.0f)
                ? v.position.x - q.x
                : v.position.x - q.x - q.width;
        EXPECT_NEAR(ox, std::round(ox), 1e-3f);
    }

    const int layouts = text->layoutCount();
    Overlays();
    Overlays();
    EXPECT_EQ(text->layoutCount(), layouts);
    text->SetText("Coins");
    Overlays();
    EXPECT_EQ(text->layoutCount(), layouts + 1);
    rt->SetSizeDelta({500, 200});
    Overlays();
    EXPECT_EQ(text->layoutCount(), layouts + 2);
}

TEST_F(CanvasDrawingTest, TextAlignmentPlacesTheLinesInTheRectangle) {
    Ref<RectTransform> rt = MakeRect("Label", root, {0, 0}, {0, 0}, {600, 300});
    auto text = rt->gameObject().AddComponent<Text>();
    text->SetText("Level 12");
    text->alignment = TextAlignment::MiddleCenter;
    const TextLayoutResult& centred = text->LayoutAt(1.0f);
    ASSERT_EQ(centred.lines.size(), 1u);
    // x is the line's left edge within the rectangle, so adding half its width gives the middle,
    // 300 of 600.
    EXPECT_NEAR(centred.lines[0].x + centred.lines[0].width / 2, 300, 1.0f);
    float top = 1e9f, bottom = -1e9f;  // the ink of the glyphs, y down from the rectangle's top
    for (const GlyphQuad& q : centred.quads) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y + q.height);
    }
    // The tolerance is wide because the ink of these letters need not sit in the middle of the
    // line's height.
    EXPECT_NEAR((top + bottom) / 2, 150, 15);
    text->alignment = TextAlignment::LowerRight;
    const TextLayoutResult& right = text->LayoutAt(1.0f);
    // Right alignment puts the line's end, not its start, at the rectangle's width.
    EXPECT_NEAR(right.lines[0].x + right.lines[0].width, 600, 1.0f);
    // Overflow instead of wrapping keeps a long text on one line.
    text->SetText("A very long title that does not fit in its box at all");
    text->horizontalOverflow = HorizontalWrap::Overflow;
    EXPECT_EQ(text->LayoutAt(1.0f).lines.size(), 1u);
    // Confirms that the text really is wider than its box, so the single line above comes from the
    // overflow setting and not from a text that fits.
    EXPECT_GT(text->preferredWidth(), 600);
    text->horizontalOverflow = HorizontalWrap::Wrap;
    EXPECT_GT(text->LayoutAt(1.0f).lines.size(), 1u);
}

// A label shapes its text once: drawn at new scales frame after frame (the countdown's growth) it is laid
// out again at each size, but shaped again only when its text changes.
TEST_F(CanvasDrawingTest, ALabelShapesItsTextOnceWhateverItsScale) {
    Ref<RectTransform> rt = MakeRect("Label", root, {0, 0}, {0, 0}, {600, 300});
    auto text = rt->gameObject().AddComponent<Text>();
    text->SetText("Go!");
    Overlays();
    const uint64_t shaped = TextLayout::shapeCount();
    const int layouts = text->layoutCount();
    for (float scale : {1.2f, 1.5f, 2.0f, 3.0f}) {
        rt->SetLocalScale({scale, scale, 1});
        Overlays();
    }
    EXPECT_EQ(text->layoutCount(), layouts + 4);
    EXPECT_EQ(TextLayout::shapeCount(), shaped);
    text->SetText("Partez !");
    Overlays();
    EXPECT_EQ(TextLayout::shapeCount(), shaped + 1);
}

TEST_F(CanvasDrawingTest, TextRasterizesAtItsSizeOnScreen) {
    // Set before the frame runs, since the canvas takes its scale from the screen size.
    Screen::PretendSize(540, 960);  // half the reference: the canvas scale is 0.5
    Ref<RectTransform> rt = MakeRect("Label", root, {0, 0}, {0, 0}, {600, 300});
    auto text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 60;
    text->SetText("Gems");
    Overlays();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // 60 units at scale 0.5 are laid out with 30 pixel glyphs, so the text is not drawn large and
    // then shrunk.
    EXPECT_EQ(text->LayoutAt(0.5f).fontSize, 30);
}

// Sizes no label should be asked for: nothing drawn (0, negative, not a number) or the largest size drawn
// (100,000 px), each reported once however many frames ask, and the atlas stays within its pages.
TEST_F(CanvasDrawingTest, AbsurdTextSizesDrawNothingOrClampWithOneWarning) {
    Ref<RectTransform> rt = MakeRect("Label", root, {0, 0}, {0, 0}, {600, 300});
    auto text = rt->gameObject().AddComponent<Text>();
    text->SetText("Go!");
    text->horizontalOverflow = HorizontalWrap::Overflow;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int fontSize;
        float scale;  // the label's own scale (pixels per unit follow it)
        bool drawn;
    };
    for (const Case& c : {Case{0, 1, false}, Case{-40, 1, false}, Case{40, nan, false}, Case{40, -2, false},
                          Case{100000, 1, true}, Case{40, 1e9f, true}}) {
        SCOPED_TRACE(testing::Message() << c.fontSize << " at scale " << c.scale);
        std::vector<std::string> warnings;
        Log::SetCapture([&](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
        auto fresh = MakeRect("Label", root, {0, 0}, {0, 0}, {600, 300})->gameObject().AddComponent<Text>();
        fresh->SetText("Go!");
        fresh->fontSize = c.fontSize;
        fresh->rectTransform()->SetLocalScale({c.scale, c.scale, 1});
        for (int frame = 0; frame < 3; ++frame) Overlays();
        Log::SetCapture({});
        EXPECT_EQ(warnings.size(), 1u);
        const TextLayoutResult& layout = fresh->LayoutAt(c.scale);
        EXPECT_EQ(layout.quads.empty(), !c.drawn);
        if (c.drawn) {
            EXPECT_EQ(layout.fontSize, Font::kMaxPixelSize);
        }
        EXPECT_LE(UiFonts::Atlas().pageCount(), UiFonts::Atlas().pageBudget());
        fresh->gameObject().SetActive(false);
    }
    // A scale of exactly 0, where a pop-up's scale-in begins, draws nothing and says nothing.
    std::vector<std::string> warnings;
    Log::SetCapture([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    rt->SetLocalScale({0, 0, 1});
    Overlays();
    Log::SetCapture({});
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace engine::ui::test
