/*
 * Maps a code point to a font and glyph index across several fonts. Lookup asks the fonts bound to
 * ranges first, then the general ones, both in the order they were added, and caches the answer,
 * misses included. Adding a font clears the cache, since earlier answers may change.
 */
#include "platform/ui/text/FontSet.h"

#include "platform/core/Log.h"

namespace engine {

std::optional<FontSet> FontSet::LoadGame(const std::string& fontsDir, FontStyle style, std::string* error) {
    const char* suffix = style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf";
    FontSet set;
    // Order is priority: a character both faces have comes from the first. One failed file fails
    // the whole set.
    for (const std::string family : {"NotoSans", "NotoSansDevanagari"}) {
        auto font = Font::Load(fontsDir + "/" + family + suffix, error);
        if (!font) return std::nullopt;
        set.Add(std::move(font));
    }
    return set;
}

int FontSet::Add(std::shared_ptr<Font> font) {
    mFonts.push_back(std::move(font));
    mCoverageOrder.push_back(int(mFonts.size()) - 1);
    mCache.clear();
    return int(mFonts.size()) - 1;
}

int FontSet::AddForRange(std::shared_ptr<Font> font, char32_t first, char32_t last) {
    mFonts.push_back(std::move(font));
    const int index = int(mFonts.size()) - 1;
    // Both ends are inclusive. The index stays out of mCoverageOrder, so this entry does not serve
    // characters outside its range.
    mRanges.push_back({first, last, index});
    mCache.clear();
    return index;
}

GlyphRef FontSet::Lookup(char32_t codePoint) const {
    if (auto it = mCache.find(codePoint); it != mCache.end()) return it->second;
    GlyphRef ref;
    for (const Range& range : mRanges) {
        if (codePoint < range.first || codePoint > range.last) continue;
        // Glyph index 0 means the font lacks the character, so the search moves on.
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
    if (ref.missing && codePoint >= 0x20 && mReportedMissing.insert(codePoint).second)
        Log::Warning("Text: no font of the set draws U+{:04X}", uint32_t(codePoint));
    mCache.emplace(codePoint, ref);
    return ref;
}

}  // namespace engine
