/*
 * Checks glyph packing and font loading against the real font files in the content folder. The
 * atlas tests rasterize glyphs through Get, then read the pages back to compare pixels, placement
 * and dirty state. The state carries over from one Get to the next, so the order of calls within a
 * test matters. The last test loads whole font sets and checks what the error strings say on
 * failure.
 */
#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <memory>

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

TEST(GlyphAtlas, PacksGlyphsApartGrowsAndStartsPages) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(64, 256, 1);
    std::vector<AtlasGlyph> placed;
    uint32_t generation = atlas.generation();
    // 58 characters at four sizes make 232 glyphs, enough to outgrow a 64-texel start and then a
    // full 256-texel page.
    for (int size : {12, 24, 40, 64}) {
        for (char32_t c = 'A'; c <= 'z'; ++c) {
            const uint32_t glyph = font->GlyphIndex(c);
            const AtlasGlyph& g = atlas.Get(*font, glyph, size);
            ASSERT_FALSE(g.rect.empty()) << char(c) << size;
            // The rect is kept as it was at placement, so the checks after the loop also show that
            // growing a page leaves earlier rects valid.
            placed.push_back(g);
            // The page holds exactly the glyph's bitmap at its rect.
            const GlyphBitmap bitmap = font->Rasterize(glyph, size);
            const AtlasPage& page = atlas.page(g.page);
            ASSERT_EQ(g.rect.width, bitmap.width);
            for (int y = 0; y < bitmap.height; ++y)
                for (int x = 0; x < bitmap.width; ++x)
                    ASSERT_EQ(page.pixels[std::size_t(g.rect.y + y) * std::size_t(page.width) + std::size_t(g.rect.x + x)],
                              bitmap.pixels[std::size_t(y * bitmap.width + x)]);
        }
    }
    EXPECT_GT(atlas.generation(), generation);  // pages grew
    EXPECT_GT(atlas.pageCount(), 1);            // and a full page at the maximum size gave way to a new one
    for (int p = 0; p < atlas.pageCount(); ++p) {
        EXPECT_LE(atlas.page(p).width, 256);
        EXPECT_LE(atlas.page(p).height, 256);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasPage& page = atlas.page(placed[i].page);
        const AtlasRect& r = placed[i].rect;
        // At least one free texel must remain on every side, the page's edges included.
        EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.width < page.width && r.y + r.height < page.height);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[j].page == placed[i].page) {
                ASSERT_FALSE(Overlap(r, placed[j].rect, 1)) << i << " " << j;
            }
        }
    }
}

TEST(GlyphAtlas, DirtyRectCoversNewGlyphsUntilCleared) {
    auto font = LoadNoto();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(512, 512);
    atlas.Get(*font, font->GlyphIndex('a'), 32);
    EXPECT_TRUE(atlas.page(0).dirty);
    EXPECT_TRUE(atlas.page(0).resized);  // a new page is uploaded whole
    // Clearing here makes the checks below see only what later calls change.
    atlas.ClearDirty(0);

    atlas.Get(*font, font->GlyphIndex('a'), 32);  // cached: nothing changes
    EXPECT_FALSE(atlas.page(0).dirty);
    const AtlasGlyph& b = atlas.Get(*font, font->GlyphIndex('b'), 32);
    const AtlasGlyph& c = atlas.Get(*font, font->GlyphIndex('c'), 32);
    const AtlasPage& page = atlas.page(0);
    EXPECT_TRUE(page.dirty);
    EXPECT_FALSE(page.resized);
    const AtlasRect& d = page.dirtyRect;
    // One dirty rect has to enclose both new glyphs, since they were added without a clear in
    // between.
    for (const AtlasRect& r : {b.rect, c.rect})
        EXPECT_TRUE(r.x >= d.x && r.y >= d.y && r.x + r.width <= d.x + d.width && r.y + r.height <= d.y + d.height);
    EXPECT_LT(d.width * d.height, page.width * page.height / 4);  // not the whole page

    // Spaces take no room; the same glyph at another size is another entry.
    EXPECT_TRUE(atlas.Get(*font, font->GlyphIndex(' '), 32).rect.empty());
    EXPECT_NE(atlas.Get(*font, font->GlyphIndex('a'), 33).rect.x, -1);
    // a, b, c and the space at 32, plus a at 33: the empty space is an entry too, the repeated a
    // is not.
    EXPECT_EQ(atlas.glyphCount(), 5);
}

TEST(Font, GameSetsLoadFromTheContentAndFailuresNameTheFile) {
    std::string error;
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        auto set = FontSet::LoadGame(BRITTLE_CONTENT_DIR "/fonts", style, &error);
        ASSERT_TRUE(set) << error;
        EXPECT_EQ(set->fontCount(), 2);
    }
    EXPECT_EQ(FontSet::LoadGame(BRITTLE_CONTENT_DIR "/fonts", FontStyle::Bold)->font(0).name(), "Noto Sans Bold");
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(Font::Load(BRITTLE_SOURCE_DIR "/CMakeLists.txt", &error));
    EXPECT_NE(error.find("not a font"), std::string::npos);
    // A fresh string, so text left by the earlier failures cannot satisfy the search.
    std::string setError;
    EXPECT_FALSE(FontSet::LoadGame("/nonexistent", FontStyle::Bold, &setError));
    EXPECT_NE(setError.find("NotoSans-Bold.ttf"), std::string::npos);
}
