#pragma once
// One font face loaded from a file (TrueType/OpenType through FreeType, shaped by HarfBuzz). A Font answers
// which glyph draws a code point, the face's line metrics and glyph advances at a pixel size, shapes a run of
// text into positioned glyphs (kerning, ligatures, every script's rules), and rasterizes a glyph: as the
// signed distance field the interface draws every size from (RasterizeDistanceField), or as an 8-bit coverage
// bitmap at one size (Rasterize: references for tests and comparisons). Sizes are whole pixels (the em size),
// limited to 1..kMaxPixelSize. Results are cached per size, so laying out the same text again costs no
// FreeType call.
//
// Not thread-safe: the interface uses fonts from the main thread only. FreeType stays inside the engine;
// this header shows none of it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Vertical metrics in pixels at one size; y grows upward from the baseline here.
struct FontMetrics {
    float ascender = 0;   // top of the face's line box above the baseline
    float descender = 0;  // bottom of the line box, below the baseline (negative)
    float lineHeight() const { return ascender - descender; }
};

// One glyph of a shaped run, in font units (unitsPerEm to the em): scale by size / unitsPerEm for pixels.
// dy is upward. `cluster` is the index in the shaped text of the first code point the glyph draws.
struct ShapedGlyph {
    uint32_t glyph = 0;
    int32_t advance = 0;
    int32_t dx = 0, dy = 0;
    uint32_t cluster = 0;
    int font = 0;  // the face's index in its set (filled in by the set's shaping)
};

// A rasterized glyph: coverage 0..255 (or a distance field, see below), rows top to bottom. left/top place
// the bitmap's top-left corner relative to the pen on the baseline (top is upward, so the bitmap's first row
// is `top` pixels above it).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;
};

class Font {
public:
    static constexpr int kMaxPixelSize = 1024;
    // Distance fields are made at this em size, and every size on screen is drawn from them: a label's
    // memory does not depend on the size it is shown at. The field reaches kDistanceFieldSpread pixels (of
    // this size) to either side of the outline: 128 is the outline, 255 lies that far inside, 0 that far
    // outside. The bitmap carries that reach as a margin around the outline.
    static constexpr int kDistanceFieldSize = 96;
    static constexpr int kDistanceFieldSpread = 8;

    // Loads a face; on failure returns null and, when error is given, says why (naming the file).
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Family and style, e.g. "Noto Sans Bold".
    const std::string& name() const { return mName; }
    // A number unique to this face for the whole run (caches key on it rather than on an address).
    uint32_t id() const { return mId; }

    // The face's glyph for a code point, 0 when the face does not cover it.
    uint32_t GlyphIndex(char32_t codePoint) const;
    int glyphCount() const;
    int unitsPerEm() const;
    FontMetrics Metrics(int pixelSize) const;
    // Horizontal advance in whole pixels (hinted, as Rasterize draws the glyph).
    float Advance(uint32_t glyph, int pixelSize);
    // Shapes text[begin, end) (the rest of `text` is context, as for a mark after a run's start) left to
    // right, appending its glyphs in font units; clusters index `text`. Without kerning, the face's "kern"
    // feature is off. HarfBuzz bounds its own work per run; a code point the face lacks gives glyph 0.
    void Shape(std::u32string_view text, std::size_t begin, std::size_t end, bool kerning,
               std::vector<ShapedGlyph>& out) const;
    // An empty bitmap for glyphs without an outline (space) or that FreeType cannot render.
    GlyphBitmap Rasterize(uint32_t glyph, int pixelSize);
    // The glyph's signed distance field at kDistanceFieldSize, from the unhinted outline (see Font.cpp).
    // Empty for glyphs without an outline.
    GlyphBitmap RasterizeDistanceField(uint32_t glyph);

    static int ClampPixelSize(int pixelSize);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    bool SetSize(int pixelSize);

    std::unique_ptr<Impl> mImpl;
    std::string mName;
    uint32_t mId = 0;
};

}  // namespace engine
