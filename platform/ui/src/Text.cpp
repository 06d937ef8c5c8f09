/*
 * Lays out a string inside a rect and turns the glyphs into one mesh per atlas page. PopulateMesh
 * asks LayoutAt for the layout at the canvas scale, and LayoutAt reuses its last result while the
 * key still matches. Shaping is cached separately by text revision and font style, so a new size
 * or rect does not shape the text again. Layout works in pixels, and PopulateMesh divides by
 * pixels per unit to return to canvas units.
 */
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFonts.h"

namespace engine::ui {

namespace {

// A canvas size in whole pixels, kept within what a font draws (sizes are checked before, see SizeProblem).
int ScaledSize(int size, float pixelsPerUnit) {
    const float pixels = std::clamp(float(size) * pixelsPerUnit, 1.0f, float(Font::kMaxPixelSize));
    return int(std::lround(pixels));
}

}  // namespace

// Scales the font sizes itself but takes width and height as given, so the caller must pass them
// already in pixels. A font size of 20 at 1.5 pixels per unit becomes 30.
TextStyle Text::StyleAt(float pixelsPerUnit, float width, float height) const {
    TextStyle style;
    style.width = width;
    style.height = height;
    style.fontSize = ScaledSize(fontSize, pixelsPerUnit);
    style.alignment = alignment;
    style.wrap = horizontalOverflow == HorizontalWrap::Wrap;
    style.lineSpacing = lineSpacing;
    style.bestFit = resizeTextForBestFit;
    style.minSize = ScaledSize(resizeTextMinSize, pixelsPerUnit);
    style.maxSize = ScaledSize(resizeTextMaxSize, pixelsPerUnit);
    style.oneLineShare = oneLineShare;
    return style;
}

const ShapedText* Text::Shaped() const {
    const FontSet* fonts = UiFonts::Get(fontStyle);
    if (!fonts) return nullptr;
    const int style = int(fontStyle);
    // The style is compared as well as the revision because each font set needs its own shaping.
    if (mShapedRevision != mRevision || mShaped.style != style) {
        mShaped = TextLayout::Shape(*fonts, mText);
        mShaped.style = style;
        mShapedRevision = mRevision;
    }
    return &mShaped;
}

bool Text::SizeIsDrawable(float pixelsPerUnit) {
    // A scale of exactly 0 is where scale-in animations start: nothing to draw, nothing to say.
    if (pixelsPerUnit == 0.0f) return false;
    // Best fit ignores fontSize, so its two limits are checked instead, in whichever order they
    // were set.
    const int largest = resizeTextForBestFit ? std::max(resizeTextMinSize, resizeTextMaxSize) : fontSize;
    const int smallest = resizeTextForBestFit ? std::min(resizeTextMinSize, resizeTextMaxSize) : fontSize;
    const float pixels = float(largest) * pixelsPerUnit;
    const char* problem = nullptr;
    // Tested before the signs, because comparisons with NaN are false and it would pass as
    // positive.
    if (!std::isfinite(pixelsPerUnit) || !std::isfinite(pixels))
        problem = "is not a number";
    else if (pixelsPerUnit < 0 || smallest <= 0)
        problem = "is not positive";
    if (problem || pixels > float(Font::kMaxPixelSize)) {
        // The check runs on every layout request, so the flag limits the log to one warning for
        // this label.
        if (!mWarnedSize) {
            Log::Warning("Text \"{}\" on {}: its size ({} x {} px per unit) {}", mText.substr(0, 40),
                         gameObject().name, largest, pixelsPerUnit,
                         problem
                             ? fmt::format("{}; not drawn", problem)
                             : fmt::format("is larger than {} px; drawn at that size", Font::kMaxPixelSize));
            mWarnedSize = true;
        }
    }
    // Too large a size still counts as drawable, since ScaledSize caps it.
    return problem == nullptr;
}

const TextLayoutResult& Text::LayoutAt(float pixelsPerUnit) {
    RectTransform* rt = rectTransform();
    const FontSet* fonts = UiFonts::Get(fontStyle);
    if (!rt || !fonts || !SizeIsDrawable(pixelsPerUnit)) {
        mLayout = {};
        // The key is cleared along with the layout; otherwise a later call with the old settings
        // would match it and get the empty result.
        mKey = {};
        return mLayout;
    }
    GlyphAtlas& atlas = UiFonts::Atlas();
    const Rect r = rt->rect();
    // Each setting the layout depends on has to be in this key; one left out could change while
    // the old quads stay in use.
    LayoutKey key;
    key.revision = mRevision;
    key.width = r.width;
    key.height = r.height;
    key.pixelsPerUnit = pixelsPerUnit;
    key.fontSize = fontSize;
    key.minSize = resizeTextMinSize;
    key.maxSize = resizeTextMaxSize;
    key.fontStyle = fontStyle;
    key.alignment = alignment;
    key.wrap = horizontalOverflow;
    key.lineSpacing = lineSpacing;
    key.bestFit = resizeTextForBestFit;
    key.oneLineShare = oneLineShare;
    key.atlasGeneration = atlas.generation();
    if (key == mKey) {
        // A reused layout does not go through TextLayout, so its pages are marked as used here.
        atlas.MarkUsed(mLayout.pageMask);
        return mLayout;
    }
    mLayout = TextLayout::Layout(*fonts, atlas, *Shaped(),
                                 StyleAt(pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit));
    ++mLayoutCount;
    // Layout may itself change the atlas generation. Keeping the one read before it would make the
    // next call miss and lay out again.
    key.atlasGeneration = mLayout.atlasGeneration;
    mKey = key;
    return mLayout;
}

float Text::preferredWidth() const {
    const FontSet* fonts = UiFonts::Get(fontStyle);
    if (!fonts) return 0.0f;
    TextStyle style = StyleAt(1.0f, 0.0f, 0.0f);
    // Without wrapping and best fit, the zero width passed above sets no limit on the lines.
    style.wrap = false;
    style.bestFit = false;
    return TextLayout::Measure(*fonts, *Shaped(), style).width;
}

float Text::preferredHeight() const {
    const FontSet* fonts = UiFonts::Get(fontStyle);
    RectTransform* rt = rectTransform();
    if (!fonts || !rt) return 0.0f;
    // Lines wrap at the current rect's width, so the height is right only once that width is
    // settled.
    TextStyle style = StyleAt(1.0f, rt->rect().width, 0.0f);
    style.bestFit = false;
    return TextLayout::Measure(*fonts, *Shaped(), style).height;
}

void Text::PopulateMesh(UiDrawContext& context, std::vector<UiMesh>& out) {
    RectTransform* rt = rectTransform();
    if (!rt || mText.empty()) return;
    const float ppu = context.pixelsPerUnit;
    const TextLayoutResult& layout = LayoutAt(ppu);
    if (layout.quads.empty()) return;
    const Rect r = rt->rect();
    // The block's top-left corner, moved onto a whole screen pixel so glyph bitmaps land pixel for pixel.
    Vector2 topLeft{r.xMin(), r.yMax()};
    if (context.axisAligned) {
        const Vector2 screen = context.screenOrigin + topLeft * ppu;
        // At 2 pixels per unit, a corner at screen x 10.3 rounds to 10 and moves by -0.15 units.
        // With rotation there is no common pixel grid to move onto.
        topLeft += (Vector2(std::round(screen.x), std::round(screen.y)) - screen) / ppu;
    }
    const Color c = drawColor();
    // Holds indices into out rather than pointers, because adding a mesh can move the earlier ones
    // in memory.
    std::map<int, size_t> meshOfPage;
    // Quads scaled or rotated with the label still land on its pixels' grid only if axis-aligned; the field
    // draws them smooth either way.
    for (const GlyphQuad& q : layout.quads) {
        // Skipped before the page lookup, so glyphs with no area do not open an empty mesh.
        if (q.width <= 0 || q.height <= 0) continue;
        auto it = meshOfPage.find(q.page);
        if (it == meshOfPage.end()) {
            UiMesh mesh;
            mesh.texture = context.AtlasTexture(q.page);
            mesh.distanceFieldSpread = float(Font::kDistanceFieldSpread);
            out.push_back(std::move(mesh));
            it = meshOfPage.emplace(q.page, out.size() - 1).first;
        }
        const float x0 = topLeft.x + q.x / ppu, x1 = topLeft.x + (q.x + q.width) / ppu;
        // Layout y runs down from the top and canvas y runs up. At 2 pixels per unit, a quad at y
        // 12 with height 20 spans from 6 to 16 units below the top.
        const float y1 = topLeft.y - q.y / ppu, y0 = topLeft.y - (q.y + q.height) / ppu;
        // Atlas rows run top down; texture v runs bottom up.
        out[it->second].AddQuad({x0, y0}, {x1, y1}, {q.u0, 1.0f - q.v1}, {q.u1, 1.0f - q.v0}, c);
    }
}

}  // namespace engine::ui
