/*
 * Writes whole numbers with the digit grouping of a language. The digits are taken from the
 * unsigned magnitude, put in reading order and copied out with separators, whose places are
 * counted from the right.
 */
#include "game/localization/NumberFormat.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/localization/Localizing.h"

namespace brittle {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";            // U+00A0
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";  // U+202F

constexpr NumberGrouping kInvariant{",", 3, 3};

constexpr std::array<std::pair<std::string_view, NumberGrouping>, 7> kGroupings = {{
    {"en", {",", 3, 3}},
    {"ru", {kNoBreakSpace, 3, 3}},
    {"hi", {",", 3, 2}},
    {"de", {".", 3, 3}},
    {"es", {".", 3, 3}},
    {"fr", {kNarrowNoBreakSpace, 3, 3}},
    {"pt", {".", 3, 3}},
}};

}  // namespace

NumberGrouping NumberGroupingOf(std::string_view language) {
    for (const auto& [code, grouping] : kGroupings) {
        if (code == language) return grouping;
    }
    return kInvariant;
}

std::string FormatN0(int64_t value, std::string_view language) {
    const NumberGrouping grouping = NumberGroupingOf(language);
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits;
    // Runs at least once, so zero gives "0"; the digits come out units first.
    do {
        digits.push_back(char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    std::reverse(digits.begin(), digits.end());

    // Group boundaries counted from the units: firstGroup digits, then laterGroups each.
    std::string out;
    if (value < 0) out.push_back('-');
    const int count = int(digits.size());
    for (int i = 0; i < count; ++i) {
        out.push_back(digits[size_t(i)]);
        const int left = count - 1 - i;  // digits still to come on the right
        // No separator follows the units digit.
        if (left <= 0) continue;
        // For 1234567 in hi (3, then 2), a separator follows the digit with 5 left, as (5 - 3) % 2
        // is 0, and the digit with 3 left; with 6 left the remainder is 1. The result is
        // 12,34,567.
        const bool boundary =
            left == grouping.firstGroup ||
            (left > grouping.firstGroup && (left - grouping.firstGroup) % grouping.laterGroups == 0);
        if (boundary) out.append(grouping.separator);
    }
    return out;
}

std::string FormatN0(int64_t value) {
    return FormatN0(value, Localizing::currentLanguage());
}

}  // namespace brittle
