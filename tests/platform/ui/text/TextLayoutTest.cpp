#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/Utf8.h"

using namespace engine;

namespace {

// The fonts the build copies into the content folder: the same files on every machine that builds the game.
constexpr const char* kNotoDir = BRITTLE_CONTENT_DIR "/fonts";

class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto set = FontSet::LoadGame(kNotoDir, FontStyle::Regular, &error);
        ASSERT_TRUE(set) << error;
        sFonts = std::make_unique<FontSet>(std::move(*set));
    }
    static void TearDownTestSuite() { sFonts.reset(); }

    static TextStyle Style(float width = 0, float height = 0, int size = 32) {
        TextStyle s;
        s.width = width;
        s.height = height;
        s.fontSize = size;
        return s;
    }
    TextLayoutResult Layout(std::string_view text, const TextStyle& style) {
        return TextLayout::Layout(*sFonts, mAtlas, text, style);
    }
    float Width(std::string_view text, int size = 32) {
        return TextLayout::Measure(*sFonts, text, Style(0, 0, size)).width;
    }
    // The code points drawn on each line, as UTF-8, to see where the lines broke.
    static std::vector<std::string> LineTexts(const TextLayoutResult& r) {
        std::vector<std::string> lines(r.lines.size());
        for (const GlyphQuad& q : r.quads) AppendUtf8(lines[std::size_t(q.line)], q.codePoint);
        return lines;
    }

    static std::unique_ptr<FontSet> sFonts;
    GlyphAtlas mAtlas;
};

std::unique_ptr<FontSet> TextLayoutTest::sFonts;

}  // namespace

TEST_F(TextLayoutTest, LineWidthGrowsWithTheText) {
    const float a = Width("Level"), b = Width("Level 1"), c = Width("Level 12");
    EXPECT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_GT(Width("Level", 64), a * 1.8f);
    // Trailing spaces do not count; leading spaces do.
    EXPECT_FLOAT_EQ(Width("Level   "), a);
    EXPECT_GT(Width("  Level"), a);

    auto r = Layout("Level 12", Style());
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.quads.size(), 7u);  // the space draws nothing
    EXPECT_FLOAT_EQ(r.height, r.lineHeight);
    for (std::size_t i = 1; i < r.quads.size(); ++i) EXPECT_GT(r.quads[i].x, r.quads[i - 1].x);
}

// Kerning comes from HarfBuzz's shaping (the faces' GPOS "kern" feature).
TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
    TextStyle kerned = Style(), plain = Style();
    plain.kerning = false;
    for (const char* pair : {"AV", "To", "LT"}) {
        EXPECT_LT(TextLayout::Measure(*sFonts, pair, kerned).width,
                  TextLayout::Measure(*sFonts, pair, plain).width)
            << pair;
    }
    EXPECT_FLOAT_EQ(TextLayout::Measure(*sFonts, "HH", kerned).width,
                    TextLayout::Measure(*sFonts, "HH", plain).width);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const float width = Width("coins and gems") + 1;
    auto r = Layout("coins and gems   coins and gems coins", Style(width));
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"coinsandgems", "coinsandgems", "coins"}));
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, width);
    EXPECT_EQ(r.brokenWords, 0);
    EXPECT_FLOAT_EQ(r.height, r.lineHeight * 1 + 2 * std::round(r.lineHeight));
    // The first glyph of every wrapped line starts at the left edge: the break's spaces are dropped.
    for (const TextLine& line : r.lines) EXPECT_LT(r.quads[std::size_t(line.firstQuad)].x, 5.f);

    // Exactly the width of a line still fits on it; no width, or wrapping off, keeps one line.
    EXPECT_EQ(Layout("coins and gems", Style(Width("coins and gems"))).lines.size(), 1u);
    EXPECT_EQ(Layout("coins and gems for every level", Style()).lines.size(), 1u);
    TextStyle noWrap = Style(width);
    noWrap.wrap = false;
    EXPECT_EQ(Layout("coins and gems for every level", noWrap).lines.size(), 1u);
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheLine) {
    const float width = Width("abc") + 1;
    auto r = Layout("abcdefgh ij", Style(width));
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"abc", "def", "gh", "ij"}));
    EXPECT_EQ(r.brokenWords, 2);
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, width);
    // A rectangle narrower than one glyph still shows every glyph, one per line.
    auto narrow = Layout("WWW", Style(3));
    EXPECT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.quads.size(), 3u);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksAndLineSpacing) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Tap\nthe box", {"Tap", "thebox"}}, {"Tap\r\nit", {"Tap", "it"}}, {"Tap\rit", {"Tap", "it"}},
        {"Tap\n\nit", {"Tap", "", "it"}},    {"Tap\n", {"Tap", ""}},       {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineTexts(Layout(c.text, Style(500))), c.lines) << c.text;

    auto single = Layout("a\nb\nc", Style());
    TextStyle spaced = Style();
    spaced.lineSpacing = 1.5f;
    auto wide = Layout("a\nb\nc", spaced);
    EXPECT_FLOAT_EQ(single.lines[1].baseline - single.lines[0].baseline, std::round(single.lineHeight));
    EXPECT_FLOAT_EQ(wide.lines[1].baseline - wide.lines[0].baseline, std::round(single.lineHeight * 1.5f));
    EXPECT_GT(wide.height, single.height);
    EXPECT_FLOAT_EQ(Layout("", Style()).height, 0);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesAndBlock) {
    const float w = 400, h = 300;
    const auto reference = Layout("Settings", Style(w, h));
    const float textWidth = reference.width, textHeight = reference.height;
    const float upperBaseline = reference.lines[0].baseline;
    struct Case {
        TextAlignment alignment;
        float x, y;
    } cases[] = {
        {TextAlignment::UpperLeft, 0, 0},
        {TextAlignment::UpperCenter, (w - textWidth) / 2, 0},
        {TextAlignment::UpperRight, w - textWidth, 0},
        {TextAlignment::MiddleLeft, 0, (h - textHeight) / 2},
        {TextAlignment::MiddleCenter, (w - textWidth) / 2, (h - textHeight) / 2},
        {TextAlignment::MiddleRight, w - textWidth, (h - textHeight) / 2},
        {TextAlignment::LowerLeft, 0, h - textHeight},
        {TextAlignment::LowerCenter, (w - textWidth) / 2, h - textHeight},
        {TextAlignment::LowerRight, w - textWidth, h - textHeight},
    };
    for (const auto& c : cases) {
        TextStyle style = Style(w, h);
        style.alignment = c.alignment;
        auto r = Layout("Settings", style);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NEAR(r.lines[0].x, c.x, 0.5f) << int(c.alignment);
        EXPECT_NEAR(r.lines[0].baseline - upperBaseline, c.y, 0.5f) << int(c.alignment);
        EXPECT_NEAR(r.quads[0].x - reference.quads[0].x, c.x, 0.5f) << int(c.alignment);
    }
    // Centred lines of different widths are each centred.
    TextStyle centred = Style(w, h);
    centred.alignment = TextAlignment::UpperCenter;
    auto two = Layout("Next\nReplay level", centred);
    for (const TextLine& line : two.lines) EXPECT_NEAR(line.x + line.width / 2, w / 2, 0.5f);
}

TEST_F(TextLayoutTest, InvalidUtf8IsDrawnAsReplacementCharacter) {
    auto r = Layout("ok\xFF\xC3 \xE2\x82", Style(200));
    std::vector<char32_t> drawn;
    for (const GlyphQuad& q : r.quads) drawn.push_back(q.codePoint);
    EXPECT_EQ(drawn, (std::vector<char32_t>{'o', 'k', 0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(r.missingGlyphs, 0);  // Noto Sans draws U+FFFD itself
}

TEST_F(TextLayoutTest, FacesArePickedPerCodePoint) {
    // The content's two faces alone, without their glyph runs: what each face draws by itself.
    FontSet bare;
    std::string error;
    for (const char* file : {"/NotoSans-Regular.ttf", "/NotoSansDevanagari-Regular.ttf"}) {
        std::shared_ptr<Font> font = Font::Load(std::string(kNotoDir) + file, &error);
        ASSERT_TRUE(font) << error;
        bare.Add(font);
    }
    struct Case {
        char32_t codePoint;
        int font;
        bool missing;
    } cases[] = {
        {'A', 0, false},
        {0x044F, 0, false} /* я */,
        {0x0416, 0, false} /* Ж */,
        {'7', 0, false},
        {0x0915, 1, false} /* क */,
        {0x094D, 1, false} /* virama */,
        {0x0964, 1, false} /* danda */,
        {0xF000, 0, true},
        {0xF633, 0, true},
    };
    for (const auto& c : cases) {
        const GlyphRef ref = bare.Lookup(c.codePoint);
        EXPECT_EQ(ref.font, c.font) << std::hex << uint32_t(c.codePoint);
        EXPECT_EQ(ref.missing, c.missing) << std::hex << uint32_t(c.codePoint);
    }
    EXPECT_EQ(bare.font(1).name(), "Noto Sans Devanagari");

    // Shaped: the conjunct sta is one cluster of the half form of sa and ta; four glyphs in all.
    auto hindi = TextLayout::Layout(bare, mAtlas, "स्तर 5", Style());  // "Level 5"
    EXPECT_EQ(hindi.missingGlyphs, 0);
    EXPECT_EQ(hindi.quads.size(), 4u);
    auto russian = Layout("Уровень 5", Style());
    EXPECT_EQ(russian.quads.size(), 8u);
    EXPECT_EQ(russian.missingGlyphs, 0);
    // A private-use code point no face carries is a missing-glyph box, still laid out...
    auto corrected = TextLayout::Layout(bare, mAtlas, "\uF306\uF000", Style());
    EXPECT_EQ(corrected.missingGlyphs, 2);
    EXPECT_GT(corrected.width, 0);
    // ...unless the set's decoder turns it back into the text it stands for, which is what is shaped.
    bare.SetDecoder([](std::u32string text) {
        for (std::size_t at = text.find(U'\uF000'); at != std::u32string::npos; at = text.find(U'\uF000'))
            text.replace(at, 1, U"\u0915\u094D\u0937");
        return text;
    });
    auto decoded = TextLayout::Layout(bare, mAtlas, "\uF000", Style());
    EXPECT_EQ(decoded.missingGlyphs, 0);
    EXPECT_EQ(decoded.quads.size(), 1u);  // kssa: one ligature
}

TEST_F(TextLayoutTest, AFaceForARangeTakesItFirst) {
    FontSet set = *sFonts;
    std::string error;
    std::shared_ptr<Font> bold = Font::Load(std::string(kNotoDir) + "/NotoSans-Bold.ttf", &error);
    ASSERT_TRUE(bold) << error;
    const int index = set.AddForRange(bold, '0', '9');
    EXPECT_EQ(set.Lookup('5').font, index);
    EXPECT_EQ(set.Lookup('A').font, 0);
    // In its range, a code point the face does not carry still falls back to coverage.
    const int devanagari = set.AddForRange(bold, 0x0900, 0x097F);
    EXPECT_NE(set.Lookup(0x0915).font, devanagari);
    EXPECT_EQ(set.Lookup(0x0915).font, 1);
}

TEST_F(TextLayoutTest, BestFitShrinksToTheRectangle) {
    const char* text = "Break every piece of the piggy bank within the time limit";
    TextStyle style = Style(300, 120);
    style.bestFit = true;
    style.minSize = 10;
    style.maxSize = 60;
    auto r = Layout(text, style);
    EXPECT_LT(r.fontSize, 60);
    EXPECT_GT(r.fontSize, 10);
    EXPECT_LE(r.height, 120);
    EXPECT_LE(r.width, 300);
    EXPECT_EQ(r.brokenWords, 0);
    // One size larger does not fit.
    auto larger = TextLayout::Measure(*sFonts, text, Style(300, 120, r.fontSize + 1));
    EXPECT_TRUE(larger.height > 120 || larger.brokenWords > 0);

    // A short text takes the largest size; a text that never fits takes the smallest.
    EXPECT_EQ(Layout("Win", style).fontSize, 60);
    style.height = 5;
    EXPECT_EQ(Layout(text, style).fontSize, 10);
}

TEST_F(TextLayoutTest, QuadsPointAtTheirGlyphsInTheAtlas) {
    GlyphAtlas small(64, 256);  // grows several times during the layout
    const char* text =
        "The quick brown fox jumps over the lazy dog 0123456789 Съешь же ещё этих мягких булок";
    auto r = TextLayout::Layout(*sFonts, small, text, Style(600, 0, 28));
    EXPECT_GT(small.generation(), 0u);
    EXPECT_EQ(r.atlasGeneration, small.generation());
    const float fieldScale = float(r.fontSize) / float(Font::kDistanceFieldSize);
    for (const GlyphQuad& q : r.quads) {
        const AtlasPage& page = small.page(q.page);
        EXPECT_NEAR((q.u1 - q.u0) * float(page.width) * fieldScale, q.width, 1e-3f);
        EXPECT_NEAR((q.v1 - q.v0) * float(page.height) * fieldScale, q.height, 1e-3f);
        EXPECT_GE(q.u0, 0);
        EXPECT_LE(q.u1, 1);
        EXPECT_LE(q.v1, 1);
    }
    // The same text again adds nothing and gives the same quads.
    const int glyphs = small.glyphCount();
    auto again = TextLayout::Layout(*sFonts, small, text, Style(600, 0, 28));
    EXPECT_EQ(small.glyphCount(), glyphs);
    ASSERT_EQ(again.quads.size(), r.quads.size());
    EXPECT_EQ(again.quads.back().u0, r.quads.back().u0);
}

// Text HarfBuzz cannot make sense of draws what the faces have: unassigned code points as missing-glyph
// boxes, a lone mark on the dotted circle, a pile of marks on one base cut to a bounded number, an endless
// text cut to its first code points; each reported once, never more work than the bounds allow.
TEST_F(TextLayoutTest, UnshapeableTextDrawsWhatTheFontsHaveWithinBounds) {
    std::vector<std::string> warnings;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
    std::string unassigned;
    for (char32_t c : {U'\u0380', U'\U0003FFFD', U'\u0378'}) AppendUtf8(unassigned, c);
    auto boxes = Layout("ok" + unassigned, Style());
    EXPECT_EQ(boxes.missingGlyphs, 3);
    EXPECT_EQ(boxes.quads.size(), 5u);  // o, k and three boxes
    auto boxesAgain = Layout(unassigned, Style());
    EXPECT_EQ(boxesAgain.missingGlyphs, 3);

    auto lone = Layout("\u093F \u0301", Style());  // a sign I and an acute accent on nothing
    EXPECT_EQ(lone.missingGlyphs, 0);
    EXPECT_GE(lone.quads.size(), 2u);

    std::string pile = "a";
    for (int i = 0; i < 10000; ++i) pile += "\u0301";
    const ShapedText piled = TextLayout::Shape(*sFonts, pile);
    EXPECT_EQ(piled.text.size(), std::size_t(1 + TextLayout::kMaxMarksPerBase));
    EXPECT_LE(piled.glyphs.size(), std::size_t(1 + TextLayout::kMaxMarksPerBase));

    const std::string endless(100000, 'x');
    const ShapedText cut = TextLayout::Shape(*sFonts, endless);
    EXPECT_EQ(cut.text.size(), TextLayout::kMaxCodePoints);
    Log::SetCapture({});
    // One line per missing code point, one for the marks, one for the cut text.
    EXPECT_EQ(warnings.size(), 5u);  // (a default-ignorable code point would draw nothing, as Unicode asks)
    for (const std::string& w : warnings) std::printf("  %s\n", w.c_str());
}

// Unicode's line breaks: never before "!", "?", ":" or ";" (French sets them after a space), never between a
// number and its unit or its next group of digits, after a hyphen; each text wrapped at every width from
// its own down to the widest part that may not break.
TEST_F(TextLayoutTest, LinesBreakWhereUnicodeAllows) {
    struct Case {
        const char* text;
        std::vector<std::string> forbidden;  // no line may start with one of these
        const char* allowedAfter;            // a break is expected right after this at some width
    } cases[] = {
        {"Cassez la chaîne dans l'ordre !", {"!"}, nullptr},
        {"Vraiment ? Oui : non ; bien", {"?", ":", ";"}, nullptr},
        {"Un vrai casse-tête", {}, "casse-"},
        {"Il reste 10 000 pièces", {"000"}, nullptr},
        {"Tiens bon 5 s encore", {"s"}, nullptr},
        {"Encore 50 % des pièces", {"%"}, nullptr},
    };
    for (const Case& c : cases) {
        bool sawHyphenBreak = false;
        const float full = Width(c.text);
        for (float width = full; width > full / 4; width -= 7) {
            const TextLayoutResult r = Layout(c.text, Style(width));
            if (r.brokenWords > 0) break;  // narrower than what may not break: broken between letters
            const auto lines = LineTexts(r);
            for (std::size_t l = 1; l < lines.size(); ++l) {
                for (const std::string& f : c.forbidden)
                    EXPECT_NE(lines[l].rfind(f, 0), 0u)
                        << c.text << " at " << width << ": line " << l << " " << lines[l];
                if (c.allowedAfter && lines[l - 1].size() >= std::strlen(c.allowedAfter) &&
                    lines[l - 1].compare(lines[l - 1].size() - std::strlen(c.allowedAfter), std::string::npos,
                                         c.allowedAfter) == 0)
                    sawHyphenBreak = true;
            }
        }
        EXPECT_TRUE(!c.allowedAfter || sawHyphenBreak) << c.text;
    }
}

// Shrinking before wrapping: a label that would leave one short word on its last line takes a smaller size
// (down to 80%), and with a one-line share it stays on one line while that fits.
TEST_F(TextLayoutTest, ShortLastWordsAndButtonLabelsShrinkBeforeTheyWrap) {
    const char* text = "Sammle alle Edelsteine ab.";
    const float full = Width(text);
    TextStyle style = Style(full * 0.9f);
    style.orphanShare = 0;  // as before: wraps, "ab." alone
    auto wrapped = Layout(text, style);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.orphans, 1);
    style.orphanShare = 0.8f;
    auto shrunk = Layout(text, style);
    EXPECT_EQ(shrunk.orphans, 0);
    EXPECT_LT(shrunk.fontSize, 32);
    EXPECT_GE(shrunk.fontSize, 26);

    const char* button = "Versuch es noch einmal";
    TextStyle buttonStyle = Style(Width(button) * 0.8f, 0, 32);
    buttonStyle.orphanShare = 0;
    EXPECT_EQ(Layout(button, buttonStyle).lines.size(), 2u);
    buttonStyle.oneLineShare = 0.7f;
    auto oneLine = Layout(button, buttonStyle);
    EXPECT_EQ(oneLine.lines.size(), 1u);
    EXPECT_GE(oneLine.fontSize, 23);
    // Narrower than 70% allows: it wraps at its own size.
    buttonStyle.width = Width(button) * 0.5f;
    EXPECT_EQ(Layout(button, buttonStyle).fontSize, 32);
}

// The browser build breaks lines by TextLayout's own rules (SimpleBreaks): on every string of the game in
// every language they allow a break exactly where libunibreak does (the number tailoring aside, which both
// builds apply on top).
TEST_F(TextLayoutTest, TheBrowsersLineBreaksAreUnicodesOnTheGamesStrings) {
    int texts = 0, differences = 0;
    for (const char* resource : {"strings.json", "strings-gdpr.json"}) {
        std::ifstream file(std::string(BRITTLE_SOURCE_DIR) + "/content/resources/" + resource);
        const auto root = nlohmann::ordered_json::parse(file);
        for (const auto& entry : root["strings"]) {
            for (const auto& [language, value] : entry.items()) {
                if (language == "key") continue;
                std::string text = value.get<std::string>();
                for (std::size_t at = text.find("\xC2\xA0"); at != std::string::npos;
                     at = text.find("\xC2\xA0", at))
                    text.replace(at, 2, " ");
                const ShapedText shaped = TextLayout::Shape(*sFonts, text);
                const std::vector<char> simple = TextLayout::SimpleBreaks(shaped.text);
                ++texts;
                for (std::size_t i = 0; i + 1 < shaped.text.size(); ++i) {
                    const bool unicode = shaped.breaks[i] == 1, ours = simple[i] == 1;
                    const bool tailored = shaped.text[i] == ' ' && !unicode && ours;  // "10 000", "5 s"
                    if (unicode != ours && !tailored) {
                        ++differences;
                        ADD_FAILURE()
                            << language << " " << entry["key"].get<std::string>() << " at " << i << ": "
                            << (unicode ? "Unicode breaks, ours not" : "ours breaks, Unicode not") << ": "
                            << text;
                    }
                }
            }
        }
    }
    EXPECT_GT(texts, 300);
    std::printf("  %d texts, %d differences\n", texts, differences);
}
