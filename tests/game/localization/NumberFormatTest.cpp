// Coin amounts in the "N0" form of each language of the game, and of a language it does not know.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/localization/NumberFormat.h"

namespace brittle {
namespace {

constexpr const char* kNbsp = "\xC2\xA0";        // U+00A0
constexpr const char* kNarrow = "\xE2\x80\xAF";  // U+202F

std::string Join(std::initializer_list<const char*> groups, const char* separator) {
    std::string out;
    for (const char* group : groups) {
        if (!out.empty()) out += separator;
        out += group;
    }
    return out;
}

TEST(NumberFormat, EveryLanguageGroupsByItsCulture) {
    struct Case {
        const char* language;
        int64_t value;
        std::string expected;
    };
    const Case cases[] = {
        {"en", 1234567, "1,234,567"},
        {"ru", 1234567, Join({"1", "234", "567"}, kNbsp)},
        {"hi", 1234567, "12,34,567"},
        {"de", 1234567, "1.234.567"},
        {"es", 1234567, "1.234.567"},
        {"fr", 1234567, Join({"1", "234", "567"}, kNarrow)},
        {"pt", 1234567, "1.234.567"},
        {"xx", 1234567, "1,234,567"},  // unknown: the invariant culture
        {"", 1234567, "1,234,567"},
        // Short numbers, group edges, the Indian groups further left.
        {"en", 0, "0"},
        {"en", 7, "7"},
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", 1250, "1,250"},
        {"es", 1234, "1.234"},
        {"hi", 999, "999"},
        {"hi", 1000, "1,000"},
        {"hi", 100000, "1,00,000"},
        {"hi", 123456789, "12,34,56,789"},
        {"en", 2147483647, "2,147,483,647"},
        // Negative numbers: a leading minus, the groups as for the magnitude.
        {"en", -1234567, "-1,234,567"},
        {"ru", -1234, Join({"-1", "234"}, kNbsp)},
        {"hi", -1234567, "-12,34,567"},
        {"de", -5, "-5"},
        {"fr", -100000, Join({"-100", "000"}, kNarrow)},
        {"en", INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatN0(c.value, c.language), c.expected) << c.language << " " << c.value;
}

}  // namespace
}  // namespace brittle
