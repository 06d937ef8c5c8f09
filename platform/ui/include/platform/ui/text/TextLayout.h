#pragma once
// Lays out UTF-8 text in a rectangle and produces the draw data of a text element: one quad per visible
// glyph with its place in the glyph atlas (distance fields, drawn at any size). Coordinates are pixels with
// the origin at the rectangle's top-left corner, x to the right and y downward; uv rects are normalized to
// their atlas page, (0, 0) at the page's first row.
//
// Two steps. Shape (once per text: a label keeps the result while its text stays the same, whatever size it
// is drawn at): the set's decoder turns the text back into what it stands for; "\r\n" and "\r" become "\n",
// a tab a space, other control characters go; each run of code points one face draws (a mark stays with
// its base's face) is shaped by HarfBuzz (kerning, ligatures, Devanagari's conjuncts and vowel signs); the
// line-break opportunities are Unicode's (UAX #14, libunibreak). The work is bounded: a text is cut after
// kMaxCodePoints, and marks beyond kMaxMarksPerBase on one base are left out (each logged once).
//
// Layout (at a size), rules in order:
//   - "\n" ends a line.
//   - With wrapping on and a positive width, a line breaks at the last opportunity that keeps it within the
//     width: never before "!", "?", ":", ";" or closing punctuation, never between a number and the unit or
//     number group after it, after spaces and hyphens. Spaces at the break are dropped. A word longer than
//     the width is broken between grapheme clusters (at least one on each line). Spaces at the start of a
//     paragraph are kept.
//   - Lines are `lineHeight * lineSpacing` apart, where lineHeight comes from the largest ascender and
//     descender of the faces the text uses. The text's height is one lineHeight plus the distance to the
//     last line; its width is that of the widest line without its trailing spaces.
//   - Alignment places the block vertically (upper, middle, lower) and every line horizontally (left,
//     center, right) in the rectangle; a rectangle dimension of 0 or less counts as unbounded there.
//     Text larger than the rectangle overflows it; nothing is cut.
//   - The size: the style's own, or with best fit the largest in [minSize, maxSize] at which the text fits
//     the rectangle without breaking a word (minSize when none does), trying one line first: one line wins
//     when it fits at no less than kOneLineShare (or the style's oneLineShare) of maxSize.
//     Then, wrapped on more lines than needed, a label shrinks to one line when it fits at no less than
//     `oneLineShare` of its size; and a paragraph whose last line would hold one short word (an orphan:
//     one word, narrower than a third of the width) shrinks until it does not, down to `orphanShare`.

#include <string_view>
#include <vector>

#include "platform/ui/text/FontSet.h"
#include "platform/ui/text/GlyphAtlas.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float width = 0;  // the rectangle, pixels
    float height = 0;
    int fontSize = 32;  // em size in pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;  // multiple of the line height
    bool kerning = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float oneLineShare = 0;    // > 0: shrinks to as little as this share of its size to stay on one line
    float orphanShare = 0.8f;  // shrinks to as little as this share to keep a short word off a last line
};

// A text shaped once, for layouts at any size (see above). Glyphs in text order, in font units.
struct ShapedText {
    std::u32string text;              // the code points shaped (decoded and cleaned)
    std::vector<ShapedGlyph> glyphs;  // none for "\n"
    std::vector<char> breaks;         // per code point: what may follow it (LINEBREAK_* of libunibreak)
    int missingGlyphs = 0;            // code points no face draws (shown as missing-glyph boxes)
    int style = -1;                   // the font set and kerning it was shaped with (the caller's key)
};

// A glyph's distance field drawn at the text's size: the quad spans the field's whole bitmap (the outline
// with the field's margin around it), so it is larger than the ink.
struct GlyphQuad {
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the rectangle's top-left, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;       // normalized in the atlas page
    int page = 0;
    char32_t codePoint = 0;  // the first code point of the glyph's cluster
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
    float width = 0;  // measured size of the text
    float height = 0;
    int fontSize = 0;  // the size used (after best fit and shrinking)
    float lineHeight = 0;
    int missingGlyphs = 0;         // code points no face draws (shown as missing-glyph boxes)
    int brokenWords = 0;           // words that had to be broken between characters
    int orphans = 0;               // paragraphs whose last line holds one short word (see above)
    uint32_t atlasGeneration = 0;  // the atlas generation the uv rects belong to
    uint64_t pageMask = 0;         // the atlas pages the quads draw from (bit p: page p)
};

class TextLayout {
public:
    static constexpr std::size_t kMaxCodePoints = 4000;
    static constexpr int kMaxMarksPerBase = 16;
    static constexpr float kOneLineShare = 0.7f;

    static ShapedText Shape(const FontSet& fonts, std::string_view text, bool kerning = true);
    // Full layout: rasterizes the glyphs it needs into the atlas.
    static TextLayoutResult Layout(const FontSet& fonts, GlyphAtlas& atlas, const ShapedText& shaped,
                                   const TextStyle& style);
    // Lines and size only, touching no atlas (quads stay empty).
    static TextLayoutResult Measure(const FontSet& fonts, const ShapedText& shaped, const TextStyle& style);
    // Shape and lay out in one (tests, tools).
    static TextLayoutResult Layout(const FontSet& fonts, GlyphAtlas& atlas, std::string_view text,
                                   const TextStyle& style);
    static TextLayoutResult Measure(const FontSet& fonts, std::string_view text, const TextStyle& style);

    // The line-break opportunities of a build without libunibreak (the browser's), one LINEBREAK_* code per
    // code point as libunibreak gives them; the tests hold them against libunibreak's on the game's strings.
    static std::vector<char> SimpleBreaks(const std::u32string& text);

    // How many texts have been shaped in this run (the benchmark shows unchanged labels shape nothing).
    static uint64_t shapeCount();
};

}  // namespace engine
