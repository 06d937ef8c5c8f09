#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/GlyphAtlas.h"

using namespace engine;

namespace {

// EXPECT is used because ASSERT cannot return from a function with a value. A failed load
// therefore still returns null, and callers must assert the result before dereferencing it.
std::unique_ptr<Font> LoadNoto() {
    std::string error;
    auto font = Font::Load(BRITTLE_CONTENT_DIR "/fonts/NotoSans-Regular.ttf", &error);
    EXPECT_TRUE(font) << error;
    return font;
}

// True when fewer than padding texels separate the two rectangles on both axes. With padding 1, a
// at x 1 and 10 wide ends at 11: b at x 12 is apart, b at x 11 still counts as overlapping.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int padding) {
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding && a.y < b.y + b.height + padding &&
           b.y < a.y + a.height + padding;
}

}  // namespace

TEST(GlyphAtlas, PacksDistanceFieldsApartGrowsAndStartsPages) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(64, 512, 1, 8);
    std::vector<AtlasGlyph> placed;
    uint32_t generation = atlas.generation();
    for (char32_t c = 'A'; c <= 'z'; ++c) {
        const uint32_t glyph = font->GlyphIndex(c);
        const AtlasGlyph& g = atlas.Get(*font, glyph);
        ASSERT_FALSE(g.rect.empty()) << char(c);
        placed.push_back(g);
        // The page holds exactly the glyph's distance field at its rect.
        const GlyphBitmap bitmap = font->RasterizeDistanceField(glyph);
        const AtlasPage& page = atlas.page(g.page);
        ASSERT_EQ(g.rect.width, bitmap.width);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                ASSERT_EQ(page.pixels[std::size_t(g.rect.y + y) * std::size_t(page.width) +
                                      std::size_t(g.rect.x + x)],
                          bitmap.pixels[std::size_t(y * bitmap.width + x)]);
    }
    EXPECT_GT(atlas.generation(), generation);  // pages grew
    EXPECT_GT(atlas.pageCount(), 1);            // and a full page at the maximum size gave way to a new one
    for (int p = 0; p < atlas.pageCount(); ++p) {
        EXPECT_LE(atlas.page(p).width, 512);
        EXPECT_LE(atlas.page(p).height, 512);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasPage& page = atlas.page(placed[i].page);
        const AtlasRect& r = placed[i].rect;
        EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.width < page.width && r.y + r.height < page.height);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[j].page == placed[i].page) {
                ASSERT_FALSE(Overlap(r, placed[j].rect, 1)) << i << " " << j;
            }
        }
    }
}

TEST(GlyphAtlas, DistanceFieldIsTheOutlineWithItsMargin) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    const uint32_t o = font->GlyphIndex('O');
    const GlyphBitmap field = font->RasterizeDistanceField(o);
    const GlyphBitmap coverage = font->Rasterize(o, Font::kDistanceFieldSize);
    // The field is the outline's bitmap grown by the spread on every side (within FreeType's rounding).
    EXPECT_NEAR(field.width, coverage.width + 2 * Font::kDistanceFieldSpread, 2);
    EXPECT_NEAR(field.left, coverage.left - Font::kDistanceFieldSpread, 1);
    EXPECT_NEAR(field.top, coverage.top + Font::kDistanceFieldSpread, 1);
    // Outside at the corner, inside on the ring, outside again in the hole.
    auto at = [&](int x, int y) { return field.pixels[std::size_t(y * field.width + x)]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_GT(at(field.width / 2, Font::kDistanceFieldSpread + 3), 128);
    EXPECT_LT(at(field.width / 2, field.height / 2), 128);
    EXPECT_TRUE(font->RasterizeDistanceField(font->GlyphIndex(' ')).pixels.empty());
}

TEST(GlyphAtlas, DirtyRectCoversNewGlyphsUntilCleared) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(512, 512);
    atlas.Get(*font, font->GlyphIndex('a'));
    EXPECT_TRUE(atlas.page(0).dirty);
    EXPECT_TRUE(atlas.page(0).resized);  // a new page is uploaded whole
    atlas.ClearDirty(0);

    atlas.Get(*font, font->GlyphIndex('a'));  // cached: nothing changes
    EXPECT_FALSE(atlas.page(0).dirty);
    const AtlasGlyph& b = atlas.Get(*font, font->GlyphIndex('b'));
    const AtlasGlyph& c = atlas.Get(*font, font->GlyphIndex('c'));
    const AtlasPage& page = atlas.page(0);
    EXPECT_TRUE(page.dirty);
    EXPECT_FALSE(page.resized);
    const AtlasRect& d = page.dirtyRect;
    for (const AtlasRect& r : {b.rect, c.rect})
        EXPECT_TRUE(r.x >= d.x && r.y >= d.y && r.x + r.width <= d.x + d.width &&
                    r.y + r.height <= d.y + d.height);
    EXPECT_LT(d.width * d.height, page.width * page.height / 4);  // not the whole page

    // Spaces take no room.
    EXPECT_TRUE(atlas.Get(*font, font->GlyphIndex(' ')).rect.empty());
    EXPECT_EQ(atlas.glyphCount(), 4);
}

// The budget: two small pages. Glyphs drawn in this frame are never evicted; a page nothing drew from in
// this frame is emptied for new glyphs, and when every page is in use a glyph waits (drawn as nothing).
TEST(GlyphAtlas, StaysWithinItsBudgetAndEvictsWhatNoFrameUses) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(128, 128, 1, 2);
    atlas.BeginFrame(1);
    // Frame 1 fills both pages.
    std::vector<uint32_t> frame1;
    for (char32_t c = 'A'; atlas.pageCount() < 2; ++c) {
        frame1.push_back(font->GlyphIndex(c));
        ASSERT_FALSE(atlas.Get(*font, frame1.back()).rect.empty());
    }
    // Glyphs of frame 1 still there; more of them this frame find no room (all pages used this frame).
    int waited = 0;
    for (char32_t c = 0x410; c < 0x450; ++c)  // Cyrillic capitals and small letters
        if (atlas.Get(*font, font->GlyphIndex(c)).rect.empty()) ++waited;
    EXPECT_GT(waited, 0);
    EXPECT_EQ(atlas.evictions(), 0);
    EXPECT_EQ(atlas.pageCount(), 2);

    // Frame 2 draws only a glyph of page 1 (a kept label marks it): page 0 is emptied for new glyphs.
    const AtlasGlyph last = atlas.Get(*font, frame1.back());
    atlas.BeginFrame(2);
    atlas.MarkUsed(uint64_t(1) << last.page);
    const uint32_t generation = atlas.generation();
    int placedAfter = 0;
    for (char32_t c = 0x430; c < 0x440; ++c)
        if (!atlas.Get(*font, font->GlyphIndex(c)).rect.empty()) ++placedAfter;
    EXPECT_GT(placedAfter, 0);
    EXPECT_GE(atlas.evictions(), 1);
    EXPECT_GT(atlas.generation(), generation);  // layouts that pointed into the emptied page lay out again
    EXPECT_EQ(atlas.pageCount(), 2);
    const AtlasGlyph kept = atlas.Get(*font, frame1.back());
    EXPECT_EQ(kept.page, last.page);
    EXPECT_EQ(kept.rect.x, last.rect.x);
    EXPECT_EQ(kept.rect.y, last.rect.y);
}

TEST(GlyphAtlas, CoverageFromTheFieldMatchesTheOutlineAtEverySize) {
    // The CPU twin of the text shader against FreeType's own coverage bitmap at the same size: the mean
    // difference over the glyph's box stays small from label sizes to the countdown's.
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(512, 512);
    for (char32_t c : {U'a', U'G', U'3', U'!', U'ж'}) {
        const uint32_t glyph = font->GlyphIndex(c);
        const AtlasGlyph& g = atlas.Get(*font, glyph);
        for (int size : {28, 64, 200, 449}) {
            const GlyphBitmap ref = font->Rasterize(glyph, size);
            const float scale = float(size) / float(Font::kDistanceFieldSize);
            double error = 0;
            for (int y = 0; y < ref.height; ++y) {
                for (int x = 0; x < ref.width; ++x) {
                    // The screen pixel's centre in the field's pixels.
                    const float fx = float(g.rect.x) + (float(ref.left + x) + 0.5f) / scale - float(g.left);
                    const float fy = float(g.rect.y) + (float(g.top) - (float(ref.top - y) - 0.5f) / scale);
                    const float ours = DistanceFieldCoverage(atlas.page(g.page), fx, fy, 1.0f / scale);
                    error += std::abs(ours - float(ref.pixels[std::size_t(y * ref.width + x)]) / 255.0f);
                }
            }
            // FreeType's bitmap is hinted (light: vertical snapping), the field is not: they differ by a part
            // of a pixel along horizontal edges.
            EXPECT_LT(error / double(ref.width * ref.height), size < 40 ? 0.1 : 0.06)
                << "U+" << std::hex << uint32_t(c) << std::dec << " at " << size << " px";
        }
    }
}

TEST(Font, GameSetsLoadFromTheContentAndFailuresNameTheFile) {
    std::string error;
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        auto set = FontSet::LoadGame(BRITTLE_CONTENT_DIR "/fonts", style, &error);
        ASSERT_TRUE(set) << error;
        EXPECT_EQ(set->fontCount(), 2);
    }
    EXPECT_EQ(FontSet::LoadGame(BRITTLE_CONTENT_DIR "/fonts", FontStyle::Bold)->font(0).name(),
              "Noto Sans Bold");
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(Font::Load(BRITTLE_SOURCE_DIR "/CMakeLists.txt", &error));
    EXPECT_NE(error.find("not a font"), std::string::npos);
    std::string setError;
    EXPECT_FALSE(FontSet::LoadGame("/nonexistent", FontStyle::Bold, &setError));
    EXPECT_NE(setError.find("NotoSans-Bold.ttf"), std::string::npos);
}
