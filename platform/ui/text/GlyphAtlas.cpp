/*
 * Rasterizes a glyph the first time it is asked for, packs its coverage bytes into the last page
 * and remembers where they went. Get drives the work: it looks in the cache, then tries Place,
 * Grow and AddPage in that order until the bitmap has a spot, and copies it there. mPages and
 * mSpace run in parallel, one entry of each per page, so they must be extended and cleared
 * together. Changed pixels gather in a page's dirty rectangle until ClearDirty, while mGeneration
 * tells holders of uv rects that these are out of date.
 */
#include "platform/ui/text/GlyphAtlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace engine {

// The limits are forced into order: a start size of at least 16, a maximum no smaller than that
// and no negative padding. Arguments of 8, 4 and -1 become 16, 16 and 0.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize, int padding)
    : mInitialSize(std::max(16, initialSize)),
      mMaxSize(std::max(std::max(16, initialSize), maxSize)),
      mPadding(std::max(0, padding)) {}

// References returned by Get point into mGlyphs and end here. The generation goes up instead of
// back to 0, so a layout made earlier cannot match it by starting over.
void GlyphAtlas::Clear() {
    mPages.clear();
    mSpace.clear();
    mGlyphs.clear();
    ++mGeneration;
}

void GlyphAtlas::ClearDirty(int index) {
    AtlasPage& p = mPages[std::size_t(index)];
    p.dirty = false;
    p.resized = false;
    p.dirtyRect = {};
}

void GlyphAtlas::AddPage() {
    AtlasPage p;
    p.width = p.height = mInitialSize;
    p.pixels.assign(std::size_t(p.width) * std::size_t(p.height), 0);
    // Marked resized so that the first upload takes the whole page. The generation stays, since no
    // uv rect computed so far depends on this page.
    p.dirty = p.resized = true;
    p.dirtyRect = {0, 0, p.width, p.height};
    mPages.push_back(std::move(p));
    mSpace.emplace_back();
}

void GlyphAtlas::MarkDirty(int index, const AtlasRect& r) {
    AtlasPage& p = mPages[std::size_t(index)];
    if (!p.dirty || p.dirtyRect.empty()) {
        p.dirtyRect = r;
    } else {
        // The union can take in untouched pixels: {0, 0, 4, 4} and {10, 0, 4, 4} give {0, 0, 14,
        // 4}.
        const int x0 = std::min(p.dirtyRect.x, r.x), y0 = std::min(p.dirtyRect.y, r.y);
        const int x1 = std::max(p.dirtyRect.x + p.dirtyRect.width, r.x + r.width);
        const int y1 = std::max(p.dirtyRect.y + p.dirtyRect.height, r.y + r.height);
        p.dirtyRect = {x0, y0, x1 - x0, y1 - y0};
    }
    p.dirty = true;
}

// Shelf packing: a glyph goes on the first shelf tall enough (and not much taller) with room left, else on
// a new shelf below the last one. Sizes include the padding on the right and below; the page keeps the
// padding free along its top and left edges too.
bool GlyphAtlas::Place(int index, int width, int height, AtlasRect* out) {
    const AtlasPage& p = mPages[std::size_t(index)];
    PageSpace& space = mSpace[std::size_t(index)];
    const int w = width + mPadding, h = height + mPadding;
    for (Shelf& shelf : space.shelves) {
        // The three-quarters rule keeps low glyphs from wasting a high shelf: on a shelf 20 high,
        // a padded height of 15 is accepted (60 >= 60) and 14 is not (56).
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= p.width) {
            *out = {shelf.x, shelf.y, width, height};
            shelf.x += w;
            return true;
        }
    }
    const int top = space.shelves.empty() ? mPadding : space.bottom;
    if (top + h > p.height || mPadding + w > p.width) return false;
    space.shelves.push_back({top, h, mPadding + w});
    space.bottom = top + h;
    *out = {mPadding, top, width, height};
    return true;
}

// Doubles one side, the width first on a square page: 256x256 becomes 512x256, then 512x512.
// Glyphs keep their pixel positions, so shelves and cached rects stay valid and only normalized
// uvs change.
bool GlyphAtlas::Grow(int index) {
    AtlasPage& p = mPages[std::size_t(index)];
    int width = p.width, height = p.height;
    if (width <= height && width * 2 <= mMaxSize) width *= 2;
    else if (height * 2 <= mMaxSize) height *= 2;
    else if (width * 2 <= mMaxSize) width *= 2;
    else return false;
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height), 0);
    // Rows are copied one at a time because a wider page puts each row at a new offset.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width),
                    p.pixels.data() + std::size_t(y) * std::size_t(p.width), std::size_t(p.width));
    p.pixels = std::move(pixels);
    p.width = width;
    p.height = height;
    p.dirty = p.resized = true;
    p.dirtyRect = {0, 0, width, height};
    ++mGeneration;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(Font& font, uint32_t glyph, int pixelSize) {
    pixelSize = Font::ClampPixelSize(pixelSize);
    const Key key{font.id(), glyph, pixelSize};
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;

    GlyphBitmap bitmap = font.Rasterize(glyph, pixelSize);
    AtlasGlyph entry;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        // The entry is cached with an empty rect even when the glyph is turned away, so the
        // warning is not repeated on each request for it.
        if (bitmap.width + 2 * mPadding > mMaxSize || bitmap.height + 2 * mPadding > mMaxSize) {
            Log::Warning("Text: glyph {} of {} at {} px is larger than the atlas and is not drawn", glyph,
                         font.name(), pixelSize);
        } else {
            if (mPages.empty()) AddPage();
            // Only the last page takes new glyphs: the earlier ones are full at the maximum size.
            int index = int(mPages.size()) - 1;
            AtlasRect rect;
            while (!Place(index, bitmap.width, bitmap.height, &rect)) {
                if (!Grow(index)) {
                    AddPage();
                    index = int(mPages.size()) - 1;
                }
            }
            AtlasPage& p = mPages[std::size_t(index)];
            for (int y = 0; y < bitmap.height; ++y)
                std::memcpy(p.pixels.data() + std::size_t(rect.y + y) * std::size_t(p.width) + std::size_t(rect.x),
                            bitmap.pixels.data() + std::size_t(y) * std::size_t(bitmap.width),
                            std::size_t(bitmap.width));
            MarkDirty(index, rect);
            entry.page = index;
            entry.rect = rect;
        }
    }
    // References to unordered_map elements survive later insertions, which lets the layout hold
    // pointers to several glyphs while it asks for more.
    return mGlyphs.emplace(key, entry).first->second;
}

}  // namespace engine
