#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/localization/HindiCorrector.h"
#include "game/localization/HindiGsubTable.h"
#include "platform/ui/text/Utf8.h"

using brittle::HindiCorrector;

namespace {

constexpr char32_t kFirstGlyph = 0xF000, kLastGlyph = 0xF633;

bool IsGlyph(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Index (0-based) of the pair whose source is exactly this, or -1.
int PairOf(std::u32string_view source) {
    auto table = brittle::HindiGsubTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].source == source) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(HindiCorrector, CorrectsTheFontsExamples) {
    struct Case {
        std::u32string in, out;
    } cases[] = {
        {U"\u091F\u094D\u091F", U"\uF5A2\uF61F"},  // ṭṭa, the first pair
        {U"\u0915\u094D\u0930", U"\uF3D1"},        // kra
        {U"\u0930\u094D\u0915", U"\u0915\uF005"},  // reph over ka
        {U"\u0915\u094D\u0937", U"\uF337"},        // kṣa
        {U"\u0915\u094D", U"\uF33A"},              // half ka
        {U"\u0922\u093C", U"\u095D"},              // ḍha + nukta
        {U"\u0930\u0942", U"\uF555"},              // rū
        {U"\u0915\u093F", U"\uF311\u0915"},        // ki, pair 130
        {U"\u0915\u0940", U"\u0915\uF32A"},        // kī
        {U"\u092A\u093F", U"\u093F\u092A"},        // pi: no pair, the sign I moves before pa
        {U"\u092A\u093F \u092A\u093F", U"\u093F\u092A \u093F\u092A"},  // words keep their space
        {U" \u093F\u092A\u093F  ", U" \u093F\u093F\u092A  "},          // a leading sign I stays; spaces stay
        {U"\u092A\u093F\u093F", U"\u093F\u093F\u092A"},                // swaps run left to right
        {U"\u091F\u0930\u093F\u0930", U"\u091F\uF30C\u0930\u0930"},
        {U"", U""},
        {U"Level 5", U"Level 5"},
        // A source twice in a row: each half ta replaced, left to right (tattva, mahattva).
        {U"\u0924\u0924\u094D\u0924\u094D\u0935", U"\u0924\uF343\uF343\u0935"},
        {U"\u092E\u0939\u0924\u094D\u0924\u094D\u0935", U"\u092E\u0939\uF343\uF343\u0935"},
        // Reph, then sign I: the reph pair leaves tha + reph glyph, and the swap puts the sign I between
        // them (aarthik, kirti): the order the table gives, drawn from the restored source (Restore).
        {U"\u0906\u0930\u094D\u0925\u093F\u0915", U"\u0906\u0925\u093F\uF306\u0915"},
        {U"\u0915\u0940\u0930\u094D\u0924\u093F", U"\u0915\uF32A\u0924\u093F\uF306"},
        // A half form before a consonant with sign I (klik): the sized sign I lands after the half form.
        {U"\u0915\u094D\u0932\u093F\u0915", U"\uF33A\uF313\u0932\u0915"},
    };
    for (const auto& c : cases) EXPECT_EQ(HindiCorrector::Correct(c.in), c.out);

    EXPECT_EQ(PairOf(U"\u0915\u093F"), 129) << "ka + sign I is pair 130";
    EXPECT_EQ(PairOf(U"\u091F\u094D\u091F"), 0);
}

TEST(HindiCorrector, CorrectsUtf8Words) {
    // "किताब" (book): ki -> sized sign I, ka; the rest has no pair.
    EXPECT_EQ(HindiCorrector::Correct("\u0915\u093F\u0924\u093E\u092C"), "\uF311\u0915\u0924\u093E\u092C");
    // "प्रिंट": pra ligature, then the uncovered sign I moves before it.
    EXPECT_EQ(HindiCorrector::Correct("\u092A\u094D\u0930\u093F\u0902\u091F"), "\u093F\uF3DF\u0902\u091F");
    EXPECT_EQ(HindiCorrector::Correct("ok \xFF"), "ok \uFFFD");
}

TEST(HindiCorrector, NoPairCoversPaWithSignI) {
    const std::u32string pi = U"\u092A\u093F";
    for (const auto& pair : brittle::HindiGsubTable())
        EXPECT_EQ(pi.find(pair.source), std::u32string::npos) << "a pair reaches into pa + sign I";
}

TEST(HindiGsubTable, GroupsCodesAndMeanings) {
    auto table = brittle::HindiGsubTable();
    ASSERT_EQ(table.size(), 160u);

    // Each group by its first and last pair number, and a rule every pair of it keeps.
    struct Group {
        int first, last;
        bool (*rule)(const brittle::GSUB&);
    } groups[] = {
        {1, 5, [](const brittle::GSUB& p) { return p.source.size() == 3 && p.source[0] == p.source[2]; }},
        {6, 35,
         [](const brittle::GSUB& p) {
             return p.source.size() == 3 && p.source.substr(1) == U"\u094D\u0930";
         }},
        {36, 72,
         [](const brittle::GSUB& p) {
             return p.source.substr(0, 2) == U"\u0930\u094D" && p.dest.size() == 2 &&
                    p.dest[0] == p.source[2];
         }},
        {73, 82, [](const brittle::GSUB& p) { return p.source.size() == 3 && p.source[1] == U'\u094D'; }},
        {83, 110, [](const brittle::GSUB& p) { return p.source.size() == 2 && p.source[1] == U'\u094D'; }},
        {111, 126, [](const brittle::GSUB& p) { return p.source.size() == 2 && !IsGlyph(p.source[0]); }},
        {127, 153,
         [](const brittle::GSUB& p) {
             return p.source.back() == U'\u093F' && p.dest[0] >= 0xF30C && p.dest[0] <= 0xF31E &&
                    p.dest.substr(1) == p.source.substr(0, p.source.size() - 1);
         }},
        {154, 160, [](const brittle::GSUB& p) { return p.source.size() == 2; }},
    };
    int expectedFirst = 1;
    for (const auto& g : groups) {
        EXPECT_EQ(g.first, expectedFirst);
        expectedFirst = g.last + 1;
        for (int n = g.first; n <= g.last; ++n) EXPECT_TRUE(g.rule(table[n - 1])) << "pair " << n;
    }
    EXPECT_EQ(expectedFirst, 161);

    // Reph glyphs are the default one or the five positioned ones.
    const std::set<char32_t> reph = {0xF306, 0xF000, 0xF001, 0xF002, 0xF003, 0xF005};
    for (int n = 36; n <= 72; ++n) EXPECT_TRUE(reph.count(table[n - 1].dest[1])) << "pair " << n;

    // Every private-use code lies in the font's range and has its meaning written down, and every written
    // meaning belongs to a code the table uses.
    std::set<char32_t> used;
    for (const auto& pair : table) {
        EXPECT_FALSE(pair.source.empty());
        EXPECT_FALSE(pair.dest.empty());
        for (auto text : {pair.source, pair.dest})
            for (char32_t c : text)
                if (IsGlyph(c)) used.insert(c);
    }
    std::set<char32_t> described;
    for (const auto& glyph : brittle::HindiGlyphs()) {
        EXPECT_TRUE(described.insert(glyph.code).second)
            << std::hex << uint32_t(glyph.code) << " is described twice";
        EXPECT_FALSE(glyph.meaning.empty());
    }
    EXPECT_EQ(used, described);
    EXPECT_GE(*used.begin(), kFirstGlyph);
    EXPECT_LE(*used.rbegin(), kLastGlyph);

    // A sequence is replaced only once: no source repeats an earlier one (it would never match).
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(table[i].source, table[j].source) << i + 1 << " " << j + 1;

    // The sign I glyphs span their whole range.
    char32_t lowI = 0xFFFF, highI = 0;
    for (int n = 127; n <= 153; ++n) {
        lowI = std::min(lowI, table[n - 1].dest[0]);
        highI = std::max(highI, table[n - 1].dest[0]);
    }
    EXPECT_EQ(lowI, 0xF30Cu);
    EXPECT_EQ(highI, 0xF31Eu);
}

// Restore is the correction undone: the source of every shipped Hindi string and of the drawing test's word
// list comes back (the table's precomposed nukta letters decomposed, which shape alike).
TEST(HindiCorrector, RestoreGivesBackTheSourceOfEveryWordAndString) {
    auto decomposed = [](std::u32string text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] >= 0x0958 && text[i] <= 0x095F) {
                static constexpr char32_t kBase[] = {0x0915, 0x0916, 0x0917, 0x091C,
                                                     0x0921, 0x0922, 0x092B, 0x092F};
                text[i] = kBase[text[i] - 0x0958];
                text.insert(text.begin() + std::ptrdiff_t(i) + 1, U'\u093C');
            }
        return text;
    };
    std::vector<std::string> texts;
    std::ifstream words(std::string(BRITTLE_SOURCE_DIR) + "/tests/game/localization/HindiWords.txt");
    for (std::string line; std::getline(words, line);)
        if (!line.empty() && line[0] != '#') texts.push_back(line);
    for (const char* resource : {"strings.json", "strings-gdpr.json"}) {
        std::ifstream file(std::string(BRITTLE_SOURCE_DIR) + "/content/resources/" + resource);
        const auto root = nlohmann::ordered_json::parse(file);
        for (const auto& entry : root["strings"])
            if (entry.contains("hi")) texts.push_back(entry["hi"].get<std::string>());
    }
    ASSERT_GT(texts.size(), 400u);
    for (const std::string& text : texts) {
        const std::u32string source = engine::DecodeUtf8(text);
        EXPECT_EQ(decomposed(HindiCorrector::Restore(HindiCorrector::Correct(source))), decomposed(source))
            << text;
    }
    // Text without Devanagari is left alone, sign I or not.
    EXPECT_EQ(HindiCorrector::Restore(U"Level 5"), U"Level 5");
}
