#pragma once
// The faces one text style draws with, and the one function that decides which face draws a code point.
// Faces are asked in the order they were added and the first that covers the code point draws it: the
// game's sets are Noto Sans (Latin, Cyrillic, Greek, digits, punctuation) followed by Noto Sans Devanagari.
// A face added for a range of code points is asked first for that range, whatever its coverage claims.
// A code point no face covers is drawn as the first face's missing-glyph box, and logged once.
//
// A set may carry a decoder: texts the game rewrites for display before a label holds them (a private-use
// encoding) are turned back by it into the text they stand for, which is what the set shapes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/text/Font.h"

namespace engine {

enum class FontStyle { Regular, Bold };

// Which face (index in the set) draws a code point, with which glyph. `missing` when no face covers it;
// then face 0's glyph 0 (the missing-glyph box) stands in.
struct GlyphRef {
    int font = 0;
    uint32_t glyph = 0;
    bool missing = true;
};

// Turns a label's text back into the text it stands for (returns it unchanged when there is nothing to do).
using TextDecoder = std::function<std::u32string(std::u32string)>;

class FontSet {
public:
    // The game's set of one style from its content fonts folder (<content>/fonts): Noto Sans, then Noto Sans
    // Devanagari. Nothing when a font cannot be loaded, with the reason (naming the file) in error.
    static std::optional<FontSet> LoadGame(const std::string& fontsDir, FontStyle style,
                                           std::string* error = nullptr);

    // Adds a face asked in coverage order; returns its index.
    int Add(std::shared_ptr<Font> font);
    // Adds a face that draws every code point in [first, last] before the coverage search.
    int AddForRange(std::shared_ptr<Font> font, char32_t first, char32_t last);

    // The face and glyph that draw a code point (see above). Results are cached.
    GlyphRef Lookup(char32_t codePoint) const;

    void SetDecoder(TextDecoder decoder) { mDecoder = std::move(decoder); }
    std::u32string Decode(std::u32string text) const { return mDecoder ? mDecoder(std::move(text)) : text; }

    int fontCount() const { return int(mFonts.size()); }
    Font& font(int index) const { return *mFonts[std::size_t(index)]; }

private:
    struct Range {
        char32_t first, last;
        int font;
    };
    std::vector<std::shared_ptr<Font>> mFonts;
    std::vector<int> mCoverageOrder;  // faces in the coverage search, in order
    std::vector<Range> mRanges;
    TextDecoder mDecoder;
    mutable std::unordered_map<char32_t, GlyphRef> mCache;
    mutable std::unordered_set<char32_t> mReportedMissing;
};

}  // namespace engine
