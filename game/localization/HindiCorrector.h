#pragma once
// Hindi text rewritten for display with the game's Devanagari font. The text renderer lays out one glyph
// (or one glyph run) per code point, without the shaping that Devanagari needs, so conjuncts, half forms,
// reph and positioned vowel signs are replaced by private-use glyph codes (the table in HindiGsubTable.h),
// which the renderer draws from the font's glyph runs (platform/ui/text/GlyphRuns.h), and the sign I, which
// is written after its consonant but drawn before it, is moved in front.

#include <string>
#include <string_view>

namespace brittle {

class HindiCorrector {
public:
    // 1. Every pair of the substitution table, in table order, replaces each occurrence of its source by its
    //    destination (left to right, non-overlapping); later pairs see the output of earlier ones.
    // 2. In each space-separated word, for j from 0 up to length - 2: when the code point at j + 1 is the
    //    vowel sign I (U+092A U+093F -> U+093F U+092A), the two exchange places. So a sign I no pair placed
    //    moves before the letter it followed.
    // Works on code points; ill-formed UTF-8 bytes become U+FFFD. Spaces are kept as they are.
    static std::string Correct(std::string_view text);
    static std::u32string Correct(std::u32string text);
};

}  // namespace brittle
