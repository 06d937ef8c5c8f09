#pragma once
// The glyph substitution table of the game's Devanagari font: 160 pairs of code-point sequences, applied in
// order by HindiCorrector, and the meaning of every private-use glyph code (U+F000..U+F633) they produce.
// The font the game ships (Noto Sans Devanagari) has no glyphs at these codes: labels are drawn from the text
// the codes stand for (HindiCorrector::Restore runs the pairs backwards), shaped by HarfBuzz.

#include <span>
#include <string_view>

namespace brittle {

struct GSUB {
    std::u32string_view source;
    std::u32string_view dest;
};

// What a private-use glyph of the font draws.
struct HindiGlyph {
    char32_t code;
    std::string_view meaning;
};

// The pairs in the order they apply. The groups, by pair number (1-based):
//   1-5     doubled consonants with virama          83-110   consonant + virama: half forms
//   6-35    consonant + virama + ra                  111-126  nukta letters; U, UU, E, anusvara placed
//   36-72   ra + virama + consonant (reph)           127-153  sign I before a consonant or cluster
//   73-82   other conjuncts                          154-160  sign II placed; II + candrabindu
std::span<const GSUB> HindiGsubTable();
// Every private-use code the pairs use, ascending.
std::span<const HindiGlyph> HindiGlyphs();

}  // namespace brittle
