#include "game/localization/HindiCorrector.h"

#include "game/localization/HindiGsubTable.h"
#include "game/localization/Utf8.h"

namespace brittle {

namespace {

constexpr char32_t kVowelSignI = U'\u093F';

void ReplaceAll(std::u32string& text, std::u32string_view source, std::u32string_view dest) {
    for (std::size_t at = text.find(source); at != std::u32string::npos; at = text.find(source, at)) {
        text.replace(at, source.size(), dest);
        at += dest.size();
    }
}

}  // namespace

std::u32string HindiCorrector::Correct(std::u32string text) {
    for (const GSUB& pair : HindiGsubTable()) ReplaceAll(text, pair.source, pair.dest);
    // Words are the runs between spaces; a swap never crosses a space, so walking the whole text and
    // skipping pairs that touch a space is the same as splitting, swapping and joining again.
    for (std::size_t j = 0; j + 1 < text.size(); ++j)
        if (text[j + 1] == kVowelSignI && text[j] != U' ') std::swap(text[j], text[j + 1]);
    return text;
}

std::string HindiCorrector::Correct(std::string_view text) {
    return utf8::Encode(Correct(utf8::Decode(text)));
}

}  // namespace brittle
