#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text/Utf8.h"

namespace engine {
namespace {

// Each ill-formed stretch is one U+FFFD per maximal subpart: the longest start of a well-formed sequence,
// or a single byte that can start none. `invalidAt` is where FindInvalidUtf8 points (npos: valid text).
TEST(Utf8, DecodesWellFormedTextAndReplacesEachMaximalIllFormedSubpartOnce) {
    constexpr std::size_t kValid = std::string_view::npos;
    const struct {
        std::string bytes;
        std::u32string decoded;
        std::size_t invalidAt;
    } cases[] = {
        // Well-formed: one to four bytes, the edges of each length, and a NUL inside the text.
        {"A\xC3\xA9Z", U"A\u00E9Z", kValid},
        {"\xE0\xA4\x95\xF0\x9F\x98\x80", U"\u0915\U0001F600", kValid},
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", kValid},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3), kValid},
        // Bytes that start nothing.
        {"\x80x", U"\uFFFDx", 0},
        {"a\x80\xBF", U"a\uFFFD\uFFFD", 1},
        {"\xFF\xFE", U"\uFFFD\uFFFD", 0},
        // Truncated: at the end of the text or before a byte that cannot continue; one U+FFFD each.
        {"\xC3", U"\uFFFD", 0},
        {"ab\xE2\x82", U"ab\uFFFD", 2},
        {"\xF0\x9F\x98", U"\uFFFD", 0},
        {"\xE2\x82x", U"\uFFFDx", 0},
        {"\xF0\x9F\x98\xC3\xA9", U"\uFFFD\u00E9", 0},
        {"\xE2\x82\xE2\x82\xAC", U"\uFFFD\u20AC", 0},
        // Overlong forms, surrogates and values above U+10FFFF: the lead byte alone is the subpart.
        {"\xC0\xAF", U"\uFFFD\uFFFD", 0},
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 0},
        {"\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 0},
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        // The Unicode standard's own example of maximal subparts (section 3.9).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
        EXPECT_EQ(FindInvalidUtf8(c.bytes), c.invalidAt);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.invalidAt == kValid);
    }
}

// A view that ends inside a sequence is truncated there, whatever bytes follow it in memory.
TEST(Utf8, NeverReadsPastTheEndOfTheView) {
    const std::string euro = "x\xE2\x82\xAC";
    for (std::size_t length = 2; length < euro.size(); ++length) {
        const std::string_view cut(euro.data(), length);
        EXPECT_EQ(DecodeUtf8(cut), U"x\uFFFD") << length;
        EXPECT_EQ(FindInvalidUtf8(cut), 1u) << length;
    }
    EXPECT_EQ(DecodeUtf8(euro), U"x\u20AC");
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
    const std::u32string text = U"A\u00E9\u0915\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000, U'x'}), "\xEF\xBF\xBD\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace engine
