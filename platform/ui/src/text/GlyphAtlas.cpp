/*
 * Packs distance-field glyphs into a bounded set of pages and computes coverage from their texels.
 * Get returns a known glyph or rasterizes it and places it on the open page, making room when that
 * is full. Stamps set through BeginFrame, Get and MarkUsed keep pages in use this frame from being
 * emptied. Clearing, growing or emptying raises the generation, by which holders of older
 * positions can tell they are stale, and the dirty state records what changed until ClearDirty.
 */
#include "platform/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

// The budget stops at 64 because MarkUsed names pages by the bits of a 64-bit mask.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize, int padding, int pageBudget)
    : mInitialSize(std::max(16, initialSize)),
      mMaxSize(std::max(std::max(16, initialSize), maxSize)),
      mPadding(std::max(0, padding)),
      mPageBudget(std::clamp(pageBudget, 1, 64)) {}

void GlyphAtlas::Clear() {
    mPages.clear();
    mSpace.clear();
    mGlyphs.clear();
    mOpenPage = 0;
    ++mGeneration;
}

void GlyphAtlas::BeginFrame(int64_t stamp) {
    // Repeated calls with one stamp do nothing, so the warning about a full atlas comes at most
    // once per stamp.
    if (stamp == mStamp) return;
    mStamp = stamp;
    mWarnedFull = false;
}

// Get stamps the page it serves from; a caller that draws from remembered positions has to report
// its pages here, or Evict may empty them in the same frame. Bit p stands for page p: a mask of 5
// marks pages 0 and 2.
void GlyphAtlas::MarkUsed(uint64_t pageMask) {
    for (std::size_t p = 0; p < mPages.size() && p < 64; ++p)
        if (pageMask & (uint64_t(1) << p)) mPages[p].lastUse = mStamp;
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
    p.dirty = p.resized = true;
    p.dirtyRect = {0, 0, p.width, p.height};
    p.lastUse = mStamp;
    mPages.push_back(std::move(p));
    // mSpace runs parallel to mPages, so both must grow together.
    mSpace.emplace_back();
}

int GlyphAtlas::Evict() {
    int victim = -1;
    for (int i = 0; i < int(mPages.size()); ++i) {
        const AtlasPage& p = mPages[std::size_t(i)];
        // Text prepared under this stamp may already point into the page. If that holds for every
        // page, the result is -1 and Get gives up for now.
        if (p.lastUse == mStamp) continue;
        if (victim < 0 || p.lastUse < mPages[std::size_t(victim)].lastUse) victim = i;
    }
    if (victim < 0) return -1;
    // Entries with an empty rect stay: they own no pixels, and Get did not assign them a page.
    std::erase_if(mGlyphs, [victim](const auto& entry) {
        return entry.second.page == victim && !entry.second.rect.empty();
    });
    AtlasPage& p = mPages[std::size_t(victim)];
    // Get copies just the glyph's own rect, so old pixels left in the padding would bleed into
    // filtered edges.
    std::fill(p.pixels.begin(), p.pixels.end(), uint8_t(0));
    p.dirty = true;
    p.dirtyRect = {0, 0, p.width, p.height};
    // Stamping the emptied page keeps it from being picked again under this stamp, which bounds
    // the loop in Get.
    p.lastUse = mStamp;
    mSpace[std::size_t(victim)] = {};
    ++mEvictions;
    ++mGeneration;
    return victim;
}

void GlyphAtlas::MarkDirty(int index, const AtlasRect& r) {
    AtlasPage& p = mPages[std::size_t(index)];
    if (!p.dirty || p.dirtyRect.empty()) {
        p.dirtyRect = r;
    } else {
        // The union may cover untouched texels: {1, 1, 10, 10} and {12, 1, 5, 8} give {1, 1, 16,
        // 10}.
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
        // A shelf 40 high takes heights from 30 to 40, padding included; 29 gives 116 against 120
        // and is refused, so low glyphs do not waste tall shelves.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= p.width) {
            *out = {shelf.x, shelf.y, width, height};
            shelf.x += w;
            return true;
        }
    }
    const int top = space.shelves.empty() ? mPadding : space.bottom;
    if (top + h > p.height || mPadding + w > p.width) return false;
    // With padding 1, a 20 x 30 glyph on an empty page gets the rect {1, 1, 20, 30}; its shelf is
    // 31 high, the next glyph starts at x = 22 and the next shelf at y = 32.
    space.shelves.push_back({top, h, mPadding + w});
    space.bottom = top + h;
    *out = {mPadding, top, width, height};
    return true;
}

bool GlyphAtlas::Grow(int index) {
    AtlasPage& p = mPages[std::size_t(index)];
    int width = p.width, height = p.height;
    // Sides double in turn: 512 x 512, 1024 x 512, 1024 x 1024, and so on up to the maximum.
    if (width <= height && width * 2 <= mMaxSize)
        width *= 2;
    else if (height * 2 <= mMaxSize)
        height *= 2;
    else if (width * 2 <= mMaxSize)
        width *= 2;
    else
        return false;
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height), 0);
    // Copied row by row because the stride may change. Old content keeps its place from the top
    // left, so existing rects and shelves remain valid.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width),
                    p.pixels.data() + std::size_t(y) * std::size_t(p.width), std::size_t(p.width));
    p.pixels = std::move(pixels);
    p.width = width;
    p.height = height;
    p.dirty = p.resized = true;
    p.dirtyRect = {0, 0, width, height};
    // Rects in texels still hold, but coordinates divided by the old page size do not.
    ++mGeneration;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(Font& font, uint32_t glyph) {
    const Key key{font.id(), glyph};
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) {
        if (!it->second.rect.empty()) mPages[std::size_t(it->second.page)].lastUse = mStamp;
        return it->second;
    }

    GlyphBitmap bitmap = font.RasterizeDistanceField(glyph);
    AtlasGlyph entry;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        // Padding counts on both sides, as in Place. A glyph this large would not fit even an
        // empty page, so it skips the loop and is cached with an empty rect, like a blank one, and
        // is not rasterized again on the next request.
        if (bitmap.width + 2 * mPadding > mMaxSize || bitmap.height + 2 * mPadding > mMaxSize) {
            Log::Warning("Text: glyph {} of {} is larger than an atlas page and is not drawn", glyph,
                         font.name());
        } else {
            if (mPages.empty()) AddPage();
            AtlasRect rect;
            // The open page takes new glyphs, growing to the maximum size; then another page, a new one while
            // the budget allows, else the one that was used longest ago (emptied).
            while (!Place(mOpenPage, bitmap.width, bitmap.height, &rect)) {
                if (Grow(mOpenPage)) continue;
                if (int(mPages.size()) < mPageBudget) {
                    AddPage();
                    mOpenPage = int(mPages.size()) - 1;
                    continue;
                }
                const int emptied = Evict();
                if (emptied < 0) {
                    if (!mWarnedFull)
                        Log::Warning(
                            "Text: the glyph atlas is full ({} pages) with glyphs drawn this frame; "
                            "glyph {} of {} waits for room",
                            mPageBudget, glyph, font.name());
                    mWarnedFull = true;
                    // Left out of mGlyphs so that a later request tries again. The next failure
                    // overwrites mNoRoom, so the returned reference should be read before another
                    // Get.
                    mNoRoom = entry;
                    return mNoRoom;
                }
                mOpenPage = emptied;
            }
            AtlasPage& p = mPages[std::size_t(mOpenPage)];
            for (int y = 0; y < bitmap.height; ++y)
                std::memcpy(
                    p.pixels.data() + std::size_t(rect.y + y) * std::size_t(p.width) + std::size_t(rect.x),
                    bitmap.pixels.data() + std::size_t(y) * std::size_t(bitmap.width),
                    std::size_t(bitmap.width));
            MarkDirty(mOpenPage, rect);
            p.lastUse = mStamp;
            entry.page = mOpenPage;
            entry.rect = rect;
        }
    }
    return mGlyphs.emplace(key, entry).first->second;
}

float DistanceFieldCoverage(const AtlasPage& page, float x, float y, float texelsPerPixel) {
    if (page.width <= 0 || page.height <= 0) return 0.0f;
    // Bilinear between the four texel centres around (x, y), edges clamped as the texture's are.
    const float fx = x - 0.5f, fy = y - 0.5f;
    // Floor, not a plain cast, matters at the left and top edges: x = 0.2 gives fx = -0.3, x0 = -1
    // and tx = 0.7, and both columns clamp to 0.
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, page.width - 1);
        py = std::clamp(py, 0, page.height - 1);
        return float(page.pixels[std::size_t(py) * std::size_t(page.width) + std::size_t(px)]);
    };
    const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    const float value = top * (1 - ty) + bottom * ty;
    // Distance in screen pixels from the outline (positive inside); coverage of a pixel-wide box across it.
    const float distance =
        (value - 128.0f) / 128.0f * float(Font::kDistanceFieldSpread) / std::max(texelsPerPixel, 1e-4f);
    // A value of 128 lies on the outline and gives 0.5. Two texels inside at 4 texels per pixel is
    // half a pixel, which gives full coverage; the same distance outside gives 0.
    return std::clamp(distance + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
