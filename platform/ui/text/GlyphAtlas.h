#pragma once
// Glyphs rasterized on demand into single-channel pages (8-bit coverage, rows top to bottom). A page starts
// at the initial size and doubles (width, then height) when a glyph no longer fits, up to the maximum size;
// a full page at the maximum size is left as it is and a new page is started. Glyphs keep `padding` empty
// pixels around them, so filtering one never samples its neighbour.
//
// Each page keeps the rectangle changed since the renderer last uploaded it; the renderer re-uploads only a
// dirty page (only that rectangle, unless the page was resized) and then calls ClearDirty. A page's size
// changing invalidates the normalized uv rects computed before it: `generation` counts those changes, so a
// text whose layout carries an older generation lays itself out again.

#include "platform/ui/text/Font.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Where one glyph's bitmap lives. An empty rect for glyphs that draw nothing (space) or did not fit at all.
struct AtlasGlyph {
    int page = 0;
    AtlasRect rect;  // pixels in the page
    int left = 0;    // bitmap offset from the pen on the baseline; top is upward
    int top = 0;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height coverage bytes
    bool dirty = false;           // changed since the last upload
    bool resized = false;         // the size changed since the last upload: upload the whole page
    AtlasRect dirtyRect;          // union of the changes since the last upload
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int initialSize = 256, int maxSize = 2048, int padding = 1);

    // The glyph at a pixel size, rasterized and packed the first time it is asked for.
    const AtlasGlyph& Get(Font& font, uint32_t glyph, int pixelSize);

    int pageCount() const { return int(mPages.size()); }
    const AtlasPage& page(int index) const { return mPages[std::size_t(index)]; }
    void ClearDirty(int index);
    uint32_t generation() const { return mGeneration; }
    int glyphCount() const { return int(mGlyphs.size()); }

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
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()((uint64_t(k.font) << 40) ^ (uint64_t(k.size) << 24) ^ k.glyph);
        }
    };

    bool Place(int page, int width, int height, AtlasRect* out);
    bool Grow(int page);
    void AddPage();
    void MarkDirty(int page, const AtlasRect& rect);

    int mInitialSize, mMaxSize, mPadding;
    std::vector<AtlasPage> mPages;
    std::vector<PageSpace> mSpace;
    std::unordered_map<Key, AtlasGlyph, KeyHash> mGlyphs;
    uint32_t mGeneration = 0;
};

}  // namespace engine
