#pragma once
// Lays out UTF-8 text in a rectangle and produces the draw data of a text element: one quad per visible
// glyph with its place in the glyph atlas (distance fields, drawn at any size). Coordinates are pixels with the origin at the rectangle's
// top-left corner, x to the right and y downward; uv rects are normalized to their atlas page, (0, 0) at the
// page's first row.
//
// Layout rules, in order:
//   - "\n", "\r\n" and "\r" end a line. A tab counts as a space; other control characters draw nothing.
//   - With wrapping on and a positive width, a line breaks at the last space that keeps it within the width;
//     the spaces at the break are dropped. A word longer than the width is broken between characters (at
//     least one character stays on each line). Spaces at the start of a paragraph are kept.
//   - Lines are `lineHeight * lineSpacing` apart, where lineHeight comes from the largest ascender and
//     descender of the faces the text uses. The text's height is one lineHeight plus the distance to the
//     last line; its width is that of the widest line without its trailing spaces.
//   - Alignment places the block vertically (upper, middle, lower) and every line horizontally (left,
//     center, right) in the rectangle; a rectangle dimension of 0 or less counts as unbounded there.
//     Text larger than the rectangle overflows it; nothing is cut.
//   - Kerning pairs of the face are applied between neighbouring glyphs of the same face.
//   - A code point that a face's glyph runs cover is drawn from the run that fits where it stands
//     (GlyphRuns.h), taking in the neighbours that run draws; there is no kerning on either side of a run.
//   - Best fit: the font size becomes the largest in [minSize, maxSize] at which the text fits the
//     rectangle without breaking a word, or minSize when none does; `fontSize` is then ignored.

#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/GlyphAtlas.h"

#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float width = 0;   // the rectangle, pixels
    float height = 0;
    int fontSize = 32;  // em size in pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;  // multiple of the line height
    bool kerning = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

// A glyph's distance field drawn at the text's size: the quad spans the field's whole bitmap (the outline
// with the field's margin around it), so it is larger than the ink.
struct GlyphQuad {
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the rectangle's top-left, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;       // normalized in the atlas page
    int page = 0;
    char32_t codePoint = 0;
    int line = 0;
};

struct TextLine {
    float x = 0;         // left edge after alignment
    float baseline = 0;  // y of the baseline
    float width = 0;     // without trailing spaces
    int firstQuad = 0;
    int quadCount = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float width = 0;   // measured size of the text
    float height = 0;
    int fontSize = 0;  // the size used (the best-fit result when best fit is on)
    float lineHeight = 0;
    int missingGlyphs = 0;    // code points no face draws (shown as missing-glyph boxes)
    int brokenWords = 0;      // words that had to be broken between characters
    uint32_t atlasGeneration = 0;  // the atlas generation the uv rects belong to
    uint64_t pageMask = 0;         // the atlas pages the quads draw from (bit p: page p)
};

class TextLayout {
public:
    // Full layout: rasterizes the glyphs it needs into the atlas.
    static TextLayoutResult Layout(const FontSet& fonts, GlyphAtlas& atlas, std::string_view text,
                                   const TextStyle& style);
    // Lines and size only, touching no atlas (quads stay empty).
    static TextLayoutResult Measure(const FontSet& fonts, std::string_view text, const TextStyle& style);
};

}  // namespace engine
