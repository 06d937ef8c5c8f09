#pragma once
// Coin amounts in the "N0" form of a language: the whole number with the digit-group separator of the
// language's usual culture and no decimals. The one place the game writes a number by the player's
// language; everything else is culture-free.
//
//   language  culture  1234567        grouping
//   en        en-US    1,234,567      threes, ","
//   ru        ru-RU    1 234 567      threes, U+00A0 no-break space
//   hi        hi-IN    12,34,567      Indian: the last three digits, then twos, ","
//   de        de-DE    1.234.567      threes, "."
//   es        es-ES    1.234.567      threes, "." (from four digits on, as "N0" does: 1.234)
//   fr        fr-FR    1 234 567      threes, U+202F narrow no-break space
//   pt        pt-BR    1.234.567      threes, "."
//   any other          1,234,567      the invariant culture's threes with ","
//
// Negative amounts take a leading "-" in every one of them: -1,234,567. Digits are always 0-9.

#include <cstdint>
#include <string>
#include <string_view>

namespace brittle {

struct NumberGrouping {
    std::string_view separator;  // UTF-8, between groups
    int firstGroup = 3;          // digits in the group next to the units
    int laterGroups = 3;         // digits in every group further left
};

// The grouping of a language code (the table above).
NumberGrouping NumberGroupingOf(std::string_view language);

// value in the "N0" form of the language.
std::string FormatN0(int64_t value, std::string_view language);
// value in the "N0" form of the current language (Localizing::currentLanguage()).
std::string FormatN0(int64_t value);

}  // namespace brittle
