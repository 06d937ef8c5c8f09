#pragma once
// The faces one text style draws with, and the one function that decides which face draws a code point.
// Faces are asked in the order they were added and the first that covers the code point draws it: the
// game's sets are Noto Sans (Latin, Cyrillic, Greek, digits, punctuation) followed by Noto Sans Devanagari.
// A face added for a range of code points is asked first for that range, whatever its coverage claims (a
// face that carries the private-use codes of corrected Hindi text at those very codes would plug in there).
// A face may carry glyph runs (GlyphRuns.h): the code points they cover are that face's before anything else,
// and the layout draws them from their runs. The game's Devanagari faces carry the runs of corrected Hindi.
// A code point no face covers is drawn as the first face's missing-glyph box, and logged once.

#include "platform/ui/text/Font.h"
#include "platform/ui/text/GlyphRuns.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class FontStyle { Regular, Bold };

// Which face (index in the set) draws a code point, with which glyph. `missing` when no face covers it;
// then face 0's glyph 0 (the missing-glyph box) stands in.
struct GlyphRef {
    int font = 0;
    uint32_t glyph = 0;
    bool missing = true;
};

class FontSet {
public:
    // Private-use code points of the corrected Hindi text.
    static constexpr char32_t kHindiPrivateFirst = 0xF000;
    static constexpr char32_t kHindiPrivateLast = 0xF633;

    // The game's set of one style from its content fonts folder (<content>/fonts): Noto Sans, then Noto Sans
    // Devanagari with its glyph runs (<face>.glyphruns.json beside it). Nothing when a font cannot be loaded,
    // with the reason (naming the file) in error. Glyph runs that cannot be read are logged as an error and
    // left out: the set still draws everything else, and corrected Hindi shows missing-glyph boxes.
    static std::optional<FontSet> LoadGame(const std::string& fontsDir, FontStyle style,
                                           std::string* error = nullptr);

    // Adds a face asked in coverage order; returns its index.
    int Add(std::shared_ptr<Font> font);
    // Adds a face that draws every code point in [first, last] before the coverage search.
    int AddForRange(std::shared_ptr<Font> font, char32_t first, char32_t last);

    // Gives a face its glyph runs. Fails (with the reason in error) when the table was made for another face:
    // its glyph count or units per em differ.
    bool AttachRuns(int font, GlyphRunTable runs, std::string* error = nullptr);

    // The face and glyph that draw a code point (see above). Results are cached. A code point that only glyph
    // runs cover gives their face and glyph 0: what it draws depends on its neighbours (FindRun).
    GlyphRef Lookup(char32_t codePoint) const;
    // The glyph run that draws text[index] where it stands, given what Lookup said of that code point: from
    // the runs of that face (glyph 0: a code point only runs draw), null when it draws its own glyph there.
    // A code point only runs draw but none fits: null, and logged once, as a missing glyph is.
    const GlyphRun* FindRun(std::u32string_view text, std::size_t index, const GlyphRef& ref) const;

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
    std::vector<std::pair<int, GlyphRunTable>> mRuns;  // face index, its runs
    mutable std::unordered_map<char32_t, GlyphRef> mCache;
    mutable std::unordered_set<char32_t> mReportedMissing;
};

}  // namespace engine
