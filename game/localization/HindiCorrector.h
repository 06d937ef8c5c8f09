#pragma once
// Hindi text rewritten for display with a Devanagari font of private-use glyph codes: conjuncts, half forms,
// reph and positioned vowel signs are replaced by private-use codes (the table in HindiGsubTable.h), and the
// sign I, which is written after its consonant but drawn before it, is moved in front. The game's strings
// hold this form (it is what the localized texts are); the interface draws the text it stands for, shaped
// by HarfBuzz with Noto Sans Devanagari: Restore undoes the correction exactly, so what is shaped is the
// source text even where the correction's own order is wrong (a sign I after a reph or a half form moves in
// front of the reph glyph or into the cluster: आर्थिक, क्लिक).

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

    // The text a corrected text stands for: the sign I moved back behind the code point it was moved in
    // front of (step 2 undone, right to left), then every pair's destination turned back into its source, the
    // pairs in reverse order. Restore(Correct(s)) is s for any Hindi text (the table's precomposed nukta
    // letters come back decomposed, which shapes the same). Text with no Devanagari comes back unchanged.
    static std::u32string Restore(std::u32string text);
    // Installs Restore as the decoder of the interface's font sets (what every label is shaped from).
    static void InstallForDrawing();
};

}  // namespace brittle
