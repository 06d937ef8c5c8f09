/*
 * Chooses which face draws each character. Lookup answers per code point and caches the answer;
 * FindRun then looks at the surrounding text for a prepared glyph run that should replace that
 * answer. A reference with glyph 0 that is not missing links the two: the face has no glyph of its
 * own, but its run table covers the character. Anything that adds fonts or runs clears the cache,
 * since earlier answers may no longer hold.
 */
#include "platform/ui/text/FontSet.h"

#include "platform/core/Log.h"

namespace engine {

std::optional<FontSet> FontSet::LoadGame(const std::string& fontsDir, FontStyle style, std::string* error) {
    const char* suffix = style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf";
    FontSet set;
    for (const std::string family : {"NotoSans", "NotoSansDevanagari"}) {
        auto font = Font::Load(fontsDir + "/" + family + suffix, error);
        // Either font failing fails the whole set, while a run table that fails to load or attach
        // is only logged and the set stays usable. NotoSans is added first, so it wins for
        // ordinary characters both faces cover.
        if (!font) return std::nullopt;
        const int index = set.Add(std::move(font));
        if (family != "NotoSansDevanagari") continue;
        std::string why;
        auto runs = GlyphRunTable::Load(
            fontsDir + "/" + family + (style == FontStyle::Bold ? "-Bold" : "-Regular") + ".glyphruns.json",
            &why);
        if (!runs || !set.AttachRuns(index, std::move(*runs), &why))
            Log::Error("Fonts: {}; corrected Hindi cannot be drawn", why);
    }
    return set;
}

int FontSet::Add(std::shared_ptr<Font> font) {
    mFonts.push_back(std::move(font));
    mCoverageOrder.push_back(int(mFonts.size()) - 1);
    mCache.clear();
    return int(mFonts.size()) - 1;
}

// The font is left out of mCoverageOrder, so Lookup uses its own glyphs only between first and
// last, both included.
int FontSet::AddForRange(std::shared_ptr<Font> font, char32_t first, char32_t last) {
    mFonts.push_back(std::move(font));
    const int index = int(mFonts.size()) - 1;
    mRanges.push_back({first, last, index});
    mCache.clear();
    return index;
}

// Runs refer to glyphs by number, which only means something in the face they were made for; glyph
// count and em size serve as the check. The index must be one that Add or AddForRange returned.
bool FontSet::AttachRuns(int font, GlyphRunTable runs, std::string* error) {
    const Font& face = *mFonts[std::size_t(font)];
    if (runs.glyphCount() != face.glyphCount() || runs.unitsPerEm() != face.unitsPerEm()) {
        if (error)
            *error = "the glyph runs were made for another face than " + face.name() + " (" +
                     std::to_string(runs.glyphCount()) + " glyphs, not " + std::to_string(face.glyphCount()) +
                     ")";
        return false;
    }
    mRuns.emplace_back(font, std::move(runs));
    mCache.clear();
    return true;
}

const GlyphRun* FontSet::FindRun(std::u32string_view text, std::size_t index, const GlyphRef& ref) const {
    if (mRuns.empty() || index >= text.size() || ref.missing) return nullptr;
    for (const auto& [face, runs] : mRuns) {
        if (face != ref.font || !runs.Covers(text[index])) continue;
        // Glyph 0 means only a run can draw this character, so finding none is worth a warning.
        // Otherwise null just means the plain glyph stays.
        const bool runsOnly = ref.glyph == 0;
        const GlyphRun* run = runs.Find(text, index, runsOnly);
        if (!run && runsOnly && mReportedMissing.insert(text[index]).second)
            Log::Warning("Text: no font of the set draws U+{:04X} where it stands (no glyph run fits there)",
                         uint32_t(text[index]));
        return run;
    }
    return nullptr;
}

// The order of preference is a face whose runs cover a character it has no glyph for, then the
// ranges in the order added, then the general fonts in the order added.
GlyphRef FontSet::Lookup(char32_t codePoint) const {
    if (auto it = mCache.find(codePoint); it != mCache.end()) return it->second;
    GlyphRef ref;
    for (const auto& [face, runs] : mRuns) {
        if (runs.Covers(codePoint) && mFonts[std::size_t(face)]->GlyphIndex(codePoint) == 0) {
            ref = {face, 0, false};
            break;
        }
    }
    for (const Range& range : mRanges) {
        if (!ref.missing) break;
        if (codePoint < range.first || codePoint > range.last) continue;
        if (uint32_t glyph = mFonts[std::size_t(range.font)]->GlyphIndex(codePoint)) {
            ref = {range.font, glyph, false};
            break;
        }
    }
    if (ref.missing) {
        for (int index : mCoverageOrder) {
            if (uint32_t glyph = mFonts[std::size_t(index)]->GlyphIndex(codePoint)) {
                ref = {index, glyph, false};
                break;
            }
        }
    }
    // Control characters below 0x20 are not reported. The set of reported characters is shared
    // with FindRun, so each is logged once between them. A missing result is cached as well.
    if (ref.missing && codePoint >= 0x20 && mReportedMissing.insert(codePoint).second)
        Log::Warning("Text: no font of the set draws U+{:04X}", uint32_t(codePoint));
    mCache.emplace(codePoint, ref);
    return ref;
}

}  // namespace engine
