#pragma once
// Glyph runs: code points that a face draws with glyphs its character map does not reach. The game's
// corrected Hindi writes private-use codes (a half form, a reph placed for its letter, a sign I sized for the
// letter it reaches over); the Devanagari face draws each with glyphs found only through shaping, and the
// build's glyph-run tool (tools/glyphruns) wrote down which, for each face, beside the font file
// (<face>.glyphruns.json), with the few vowel signs and marks that the font moves for particular letters. The
// layout draws those from their runs and every other code point from the character map, one after another,
// so nothing shapes text at run time.
//
// A code can have several runs, one per context it was resolved in: the code points written right before and
// after it, each place of the context a set of code points that may stand there. The run drawn is the one
// with the longest context that the text has around the code (the first of those, on a tie); when none has, a
// code the face has no glyph for takes the first of its runs that takes no neighbour in (below), and a code
// the face draws itself (a vowel sign the font places for some letters only) is drawn from its own glyph as
// usual. A run may take in neighbours: `absorbBefore` code points before the code and `absorbAfter` after it
// are then drawn by the run instead of on their own (the font joins them with the code into one ligature);
// such a run applies only where its context is there.
//
// The file: {"glyphCount": N, "unitsPerEm": U, "runs": [run...]}, a run {"code": "F306", "before": ["0916
// 0917"], "after": [...], "absorbBefore": 0, "absorbAfter": 0, "lead": 0, "glyphs": [[glyph, dx, dy,
// advance]...]}, code points in hexadecimal, absent members empty or 0.
//
// Glyph positions are font units. The pen moves by `lead`, then each glyph is drawn at the pen moved by its
// offset (dy upward) and the pen moves by the glyph's advance.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct RunGlyph {
    uint32_t glyph = 0;
    int dx = 0, dy = 0;
    int advance = 0;
};

struct GlyphRun {
    char32_t code = 0;
    std::vector<std::u32string> before, after;  // nearest place last in before, first in after
    int absorbBefore = 0;
    int absorbAfter = 0;
    int lead = 0;
    std::vector<RunGlyph> glyphs;
};

class GlyphRunTable {
public:
    // Reads a table file; nothing on failure, with the reason (naming the file) in error.
    static std::optional<GlyphRunTable> Load(const std::string& path, std::string* error = nullptr);
    static std::optional<GlyphRunTable> Parse(std::string_view json, std::string* error = nullptr);

    bool Covers(char32_t code) const { return mRuns.count(code) > 0; }
    // The run that draws text[index] (see above); `fallback` for a code point the face has no glyph for.
    // Null when the table does not cover that code point, or no run fits there.
    const GlyphRun* Find(std::u32string_view text, std::size_t index, bool fallback) const;

    // The face the table was made for: its glyph count and units per em.
    int glyphCount() const { return mGlyphCount; }
    int unitsPerEm() const { return mUnitsPerEm; }
    int runCount() const;

private:
    std::unordered_map<char32_t, std::vector<GlyphRun>> mRuns;
    int mGlyphCount = 0;
    int mUnitsPerEm = 0;
};

}  // namespace engine
