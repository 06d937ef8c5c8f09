#include "TextBreaks.h"

#include <hb.h>

#include <algorithm>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/ui/text/TextLayout.h"

namespace engine {

namespace textbreaks {

bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), hb_codepoint_t(c))) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return c == 0x200C || c == 0x200D;  // joiners go with what they join
    }
}

static bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// "\r\n" and "\r" to "\n", tabs to spaces, other controls out; the text cut and the marks on one base
// bounded (each reported once per text).
std::u32string Clean(const std::u32string& in) {
    std::u32string out;
    out.reserve(std::min(in.size(), TextLayout::kMaxCodePoints));
    int marks = 0;
    bool droppedMarks = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c == '\r') {
            if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
            c = '\n';
        }
        if (c == '\t') c = ' ';
        if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) continue;
        if (IsMark(c)) {
            if (++marks > TextLayout::kMaxMarksPerBase) {
                droppedMarks = true;
                continue;
            }
        } else {
            marks = 0;
        }
        if (out.size() == TextLayout::kMaxCodePoints) {
            Log::Warning("Text: a text of {} code points is cut to its first {}", in.size(),
                         TextLayout::kMaxCodePoints);
            break;
        }
        out.push_back(c);
    }
    if (droppedMarks)
        Log::Warning("Text: more than {} marks on one letter; the rest are left out",
                     TextLayout::kMaxMarksPerBase);
    return out;
}

// Unicode's opportunities, with one tailoring: no break at spaces between a number and what belongs to it
// (the next group of digits, a unit or sign of at most three letters: "10 000", "5 s", "50 %"), where the
// content's no-break spaces stood before the loader made them plain.
std::vector<char> Breaks(const std::u32string& text) {
    std::vector<char> breaks(text.size(), LINEBREAK_NOBREAK);
    if (text.empty()) return breaks;
#if !defined(BRITTLE_NO_UNIBREAK)
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, breaks.data());
#else
    breaks = TextLayout::SimpleBreaks(text);
#endif
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' || breaks[i] != LINEBREAK_ALLOWBREAK) continue;
        std::size_t before = i;
        while (before > 0 && text[before - 1] == ' ') --before;
        if (before == 0 || !IsDigit(text[before - 1])) continue;
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        if (end == i + 1) continue;
        const bool digits =
            std::all_of(text.begin() + std::ptrdiff_t(i + 1), text.begin() + std::ptrdiff_t(end),
                        [](char32_t c) { return IsDigit(c) || c == ',' || c == '.'; });
        if (digits || end - (i + 1) <= 3) breaks[i] = LINEBREAK_NOBREAK;
    }
    return breaks;
}

}  // namespace textbreaks

// The part of UAX #14 the game's languages meet, for a build without libunibreak (the browser's): breaks
// after a run of spaces, unless what follows may not start a line (closing punctuation, "!", "?", ":", ";",
// ",", ".") or the spaces follow an opening one; after a hyphen or dash between letters; a break is a must
// after "\n" and at the end. Everything else stays together.
std::vector<char> TextLayout::SimpleBreaks(const std::u32string& text) {
    auto closes = [](char32_t c) {
        return std::u32string_view(U"!?:;,.)]}\u00BB\u2019\u201D\u203A\u2026\u0964\u0965%").find(c) !=
               std::u32string_view::npos;
    };
    auto opens = [](char32_t c) {
        return std::u32string_view(U"([{\u00AB\u2018\u201C\u201E\u2039").find(c) != std::u32string_view::npos;
    };
    auto letter = [](char32_t c) {
        const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
        return category >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER &&
               category <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
    };
    std::vector<char> breaks(text.size(), LINEBREAK_NOBREAK);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
        if (text[i] == '\n' || i + 1 == text.size()) {
            breaks[i] = LINEBREAK_MUSTBREAK;
        } else if (text[i] == ' ' && next != ' ' && next != '\n' && !closes(next)) {
            std::size_t before = i;
            while (before > 0 && text[before - 1] == ' ') --before;
            if (before > 0 && !opens(text[before - 1])) breaks[i] = LINEBREAK_ALLOWBREAK;
        } else if ((text[i] == '-' || text[i] == 0x2010 || text[i] == 0x2013) && i > 0 &&
                   letter(text[i - 1]) && letter(next)) {
            breaks[i] = LINEBREAK_ALLOWBREAK;
        }
    }
    return breaks;
}

}  // namespace engine
