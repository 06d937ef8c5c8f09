#pragma once
// Glyphs as signed distance fields (Font::RasterizeDistanceField) packed on demand into single-channel
// pages (rows top to bottom), one entry per face and glyph whatever size it is drawn at. A page starts at
// the initial size and doubles (width, then height) when a glyph no longer fits, up to the maximum size.
// Glyphs keep `padding` empty pixels around them, so filtering one never samples its neighbour.
//
// Budget: at most `pageBudget` pages. When the open page is full at the maximum size and the budget is
// spent, the least recently used page that nothing drew from in this frame is emptied (its glyphs are
// forgotten) and takes the new glyphs; a label that used them lays itself out again and brings back what
// it still shows. "This frame" is the use stamp given to BeginFrame; every Get marks its glyph's page used,
// and a label whose layout is kept marks its pages with MarkUsed. When every page is in use this frame, the
// glyph is not drawn (one warning) and asked for again later.
//
// Each page keeps the rectangle changed since the renderer last uploaded it; the renderer re-uploads only a
// dirty page (only that rectangle, unless the page was resized) and then calls ClearDirty. A page's size
// changing or a page being emptied invalidates uv rects computed before it: `generation` counts those
// changes, so a text whose layout carries an older generation lays itself out again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/Font.h"

namespace engine {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Where one glyph's distance field lives. An empty rect for glyphs that draw nothing (space) or that found
// no room. Offsets are pixels at Font::kDistanceFieldSize: scale them by size / kDistanceFieldSize.
struct AtlasGlyph {
    int page = 0;
    AtlasRect rect;  // pixels in the page
    int left = 0;    // bitmap offset from the pen on the baseline; top is upward
    int top = 0;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height distance bytes
    bool dirty = false;           // changed since the last upload
    bool resized = false;         // the size changed since the last upload: upload the whole page
    AtlasRect dirtyRect;          // union of the changes since the last upload
    int64_t lastUse = -1;         // the use stamp of the last frame that drew from this page
};

class GlyphAtlas {
public:
    static constexpr int kDefaultPageBudget = 2;

    explicit GlyphAtlas(int initialSize = 256, int maxSize = 2048, int padding = 1,
                        int pageBudget = kDefaultPageBudget);

    // The glyph's distance field, rasterized and packed the first time it is asked for.
    const AtlasGlyph& Get(Font& font, uint32_t glyph);

    // A new frame of use (a frame number; the same stamp again changes nothing).
    void BeginFrame(int64_t stamp);
    // A kept layout draws from these pages this frame (bit p: page p).
    void MarkUsed(uint64_t pageMask);

    int pageCount() const { return int(mPages.size()); }
    int pageBudget() const { return mPageBudget; }
    int maxPageSize() const { return mMaxSize; }
    const AtlasPage& page(int index) const { return mPages[std::size_t(index)]; }
    void ClearDirty(int index);
    uint32_t generation() const { return mGeneration; }
    int glyphCount() const { return int(mGlyphs.size()); }
    // Pages emptied to make room since the atlas was made.
    int evictions() const { return mEvictions; }

    // Drops every glyph and page (a font was unloaded, or to reclaim memory); the generation changes.
    void Clear();

private:
    struct Shelf {
        int y, height, x;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
    };
    struct Key {
        uint32_t font, glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()((uint64_t(k.font) << 32) | k.glyph);
        }
    };

    bool Place(int page, int width, int height, AtlasRect* out);
    bool Grow(int page);
    void AddPage();
    // Empties the least recently used page not used this frame; its index, or -1 when all are in use.
    int Evict();
    void MarkDirty(int page, const AtlasRect& rect);

    int mInitialSize, mMaxSize, mPadding, mPageBudget;
    std::vector<AtlasPage> mPages;
    std::vector<PageSpace> mSpace;
    std::unordered_map<Key, AtlasGlyph, KeyHash> mGlyphs;
    int mOpenPage = 0;  // the page new glyphs go to
    int64_t mStamp = 0;
    uint32_t mGeneration = 0;
    int mEvictions = 0;
    bool mWarnedFull = false;
    AtlasGlyph mNoRoom;  // what Get returns for a glyph that found no room (not cached)
};

// What the interface's text shader computes for one screen pixel, for tests and pictures made on the CPU:
// the field sampled bilinearly at (x, y) in page pixels (texel centres at half pixels, as GL samples), turned
// into coverage 0..1 for a screen pixel that spans `texelsPerPixel` page pixels.
float DistanceFieldCoverage(const AtlasPage& page, float x, float y, float texelsPerPixel);

}  // namespace engine
