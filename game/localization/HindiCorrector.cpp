#include "game/localization/HindiCorrector.h"

#include <algorithm>

#include "game/localization/HindiGsubTable.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/text/Utf8.h"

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

std::u32string HindiCorrector::Restore(std::u32string text) {
    const bool hindi = std::any_of(text.begin(), text.end(), [](char32_t c) {
        return (c >= 0x0900 && c <= 0x097F) || (c >= 0xF000 && c <= 0xF633);
    });
    if (!hindi) return text;
    // Step 2 moved each sign I one place forward, left to right (a sign I at a word's start stayed): undone
    // right to left, a sign I with a letter after it in its word goes back behind that letter.
    for (std::size_t j = text.size(); j-- > 1;)
        if (text[j - 1] == kVowelSignI && text[j] != U' ') std::swap(text[j - 1], text[j]);
    const std::span<const GSUB> table = HindiGsubTable();
    for (auto pair = table.rbegin(); pair != table.rend(); ++pair) ReplaceAll(text, pair->dest, pair->source);
    return text;
}

void HindiCorrector::InstallForDrawing() {
    engine::ui::UiFonts::SetDecoder([](std::u32string text) { return Restore(std::move(text)); });
}

std::string HindiCorrector::Correct(std::string_view text) {
    return engine::EncodeUtf8(Correct(engine::DecodeUtf8(text)));
}

}  // namespace brittle
