// Glyph runs: the table format, which run draws a code where it stands, and how the layout draws runs (their
// glyphs, the neighbours they take in, the box when none fits).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/text/GlyphRuns.h"
#include "platform/ui/text/TextLayout.h"

using namespace engine;

namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto";

std::string Table(int glyphCount, const std::string& runs) {
    return "{\"glyphCount\":" + std::to_string(glyphCount) + ",\"unitsPerEm\":1000,\"runs\":[" + runs + "]}";
}

// Two codes of a made-up font with 100 glyphs: U+F000 after KA or KHA, after GA before TA, anywhere else;
// U+F001 only as a ligature with the KA before it; and the anusvara moved over KA only.
const std::string kRuns =
    R"({"code":"F000","before":["0915 0916"],"glyphs":[[10,-50,0,0]]},)"
    R"({"code":"F000","before":["0917"],"after":["0924"],"glyphs":[[11,0,0,300],[12,5,-20,0]]},)"
    R"({"code":"F000","glyphs":[[13,0,0,0]]},)"
    R"({"code":"F001","before":["0915"],"absorbBefore":1,"glyphs":[[14,0,0,700]]},)"
    R"({"code":"0902","before":["0915"],"glyphs":[[15,-200,0,0]]})";

}  // namespace

TEST(GlyphRuns, TheRunWithTheLongestFittingContextDraws) {
    std::string error;
    auto table = GlyphRunTable::Parse(Table(100, kRuns), &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->runCount(), 5);
    struct Case {
        std::u32string text;
        std::size_t index;
        bool fallback;
        int glyph;  // first glyph of the run drawn, 0: none
    } cases[] = {
        {U"\u0915\uF000", 1, true, 10}, {U"\u0916\uF000", 1, true, 10},  {U"\u0917\uF000\u0924", 1, true, 11},
        {U"\u0917\uF000", 1, true, 13},                                   // GA without TA: the plain run
        {U"\uF000", 0, true, 13},       {U"\u0924\uF000", 1, false, 13},  // a run without context fits
                                                                          // anywhere
        {U"\u0915\uF001", 1, true, 14}, {U"\u0916\uF001", 1, true, 0},    // a ligature never falls back
        {U"\uF001", 0, true, 0},        {U"\u0915\u0902", 1, false, 15}, {U"\u0916\u0902", 1, false, 0},
        {U"\u0915", 0, true, 0},  // not covered
    };
    for (const Case& c : cases) {
        const GlyphRun* run = table->Find(c.text, c.index, c.fallback);
        EXPECT_EQ(run ? int(run->glyphs[0].glyph) : 0, c.glyph)
            << testing::PrintToString(uint32_t(c.text[c.index])) << " at " << c.index;
    }
}

TEST(GlyphRuns, MalformedTablesAreRefusedWithTheReason) {
    struct Case {
        std::string json, reason;
    } cases[] = {
        {"not json", ""},
        {R"({"runs":[]})", "no glyphCount or unitsPerEm"},
        {R"({"glyphCount":100,"unitsPerEm":1000})", "no runs array"},
        {Table(100, R"({"code":"G000","glyphs":[]})"), "run 0 is malformed"},
        {Table(100, R"({"code":"F000","before":["0915 x"],"glyphs":[]})"), "run 0 is malformed"},
        {Table(100, R"({"code":"F000","absorbBefore":1,"glyphs":[]})"),
         "run 0 takes in more than its context"},
        {Table(100, R"({"code":"F000","glyphs":[[100,0,0,0]]})"), "run 0 has a glyph outside the face"},
        {Table(100, R"({"code":"F000","glyphs":[[5,0,0]]})"), "run 0 has a glyph outside the face"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GlyphRunTable::Parse(c.json, &error)) << c.json;
        if (!c.reason.empty()) {
            EXPECT_EQ(error, c.reason) << c.json;
        }
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(GlyphRunTable::Load("/nonexistent/x.glyphruns.json", &error));
    EXPECT_EQ(error, "glyph runs /nonexistent/x.glyphruns.json: cannot be opened");
}

class GlyphRunsLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto set = FontSet::LoadGame(kNotoDir, FontStyle::Regular, &error);
        ASSERT_TRUE(set) << error;
        mFonts = std::make_unique<FontSet>(std::move(*set));
        mDevanagari = &mFonts->font(1);
        ka = mDevanagari->GlyphIndex(0x0915);
        ta = mDevanagari->GlyphIndex(0x0924);
        anusvara = mDevanagari->GlyphIndex(0x0902);
        const std::string runs =
            R"({"code":"F000","before":["0915"],"glyphs":[[)" + std::to_string(ta) + R"(,-500,250,0]]},)" +
            R"({"code":"F000","glyphs":[[)" + std::to_string(ta) + R"(,0,0,1000]]},)" +
            R"({"code":"F001","before":["0924"],"absorbBefore":1,"glyphs":[[)" + std::to_string(ka) +
            R"(,0,0,700]]},)" + R"({"code":"F002","after":["0924"],"absorbAfter":1,"glyphs":[[)" +
            std::to_string(ka) + R"(,0,0,800]]},)" + R"({"code":"0902","before":["0924"],"glyphs":[[)" +
            std::to_string(anusvara) + R"(,-100,0,0]]})";
        auto table = GlyphRunTable::Parse(Table(mDevanagari->glyphCount(), runs), &error);
        ASSERT_TRUE(table) << error;
        ASSERT_TRUE(mFonts->AttachRuns(1, std::move(*table), &error)) << error;
    }
    TextLayoutResult Layout(const std::string& text) {
        TextStyle style;
        style.fontSize = 100;
        style.wrap = false;
        return TextLayout::Layout(*mFonts, mAtlas, text, style);
    }
    // Where the layout puts a glyph's bitmap when its pen is at x.
    float At(uint32_t glyph, float x) { return x + float(mAtlas.Get(*mDevanagari, glyph).left) * kFieldScale; }
    // The distance fields' pixels to the layout's at size 100.
    static constexpr float kFieldScale = 100.0f / float(Font::kDistanceFieldSize);

    std::unique_ptr<FontSet> mFonts;
    Font* mDevanagari = nullptr;
    GlyphAtlas mAtlas;
    uint32_t ka = 0, ta = 0, anusvara = 0;
};

TEST_F(GlyphRunsLayoutTest, RunsDrawTheirGlyphsAndTakeInTheirNeighbours) {
    const float kaAdvance = mDevanagari->Advance(ka, 100);
    // After KA, U+F000 draws TA moved back half an em and up a quarter, advancing nothing.
    auto placed = Layout("\u0915\uF000\u0915");
    ASSERT_EQ(placed.quads.size(), 3u);
    EXPECT_EQ(placed.missingGlyphs, 0);
    EXPECT_EQ(placed.quads[1].codePoint, U'\uF000');
    EXPECT_FLOAT_EQ(placed.quads[1].x, At(ta, kaAdvance - 50));
    EXPECT_FLOAT_EQ(placed.quads[2].x, At(ka, kaAdvance));
    EXPECT_FLOAT_EQ(
        placed.quads[0].y - placed.quads[1].y,
        float(mAtlas.Get(*mDevanagari, ta).top - mAtlas.Get(*mDevanagari, ka).top) * kFieldScale + 25);
    // Elsewhere it draws TA where it stands and advances a whole em (not TA's own advance).
    auto plain = Layout("\uF000\u0915");
    EXPECT_FLOAT_EQ(plain.quads[1].x, At(ka, 100));
    EXPECT_FLOAT_EQ(plain.width, 100 + kaAdvance);

    // U+F001 after TA is one ligature in TA's place: TA draws no glyph of its own.
    auto before = Layout("\u0915\u0924\uF001");
    ASSERT_EQ(before.quads.size(), 2u);
    EXPECT_EQ(before.quads[1].codePoint, U'\uF001');
    EXPECT_FLOAT_EQ(before.quads[1].x, At(ka, kaAdvance));
    EXPECT_FLOAT_EQ(before.width, kaAdvance + 70);
    // U+F002 before TA takes TA in.
    auto after = Layout("\uF002\u0924\u0915");
    ASSERT_EQ(after.quads.size(), 2u);
    EXPECT_FLOAT_EQ(after.quads[1].x, At(ka, 80));

    // A ligature whose letter is not there has nothing to draw: a missing-glyph box, laid out.
    auto alone = Layout("\u0915\uF001");
    EXPECT_EQ(alone.missingGlyphs, 1);

    // A plain mark is moved only after the letter its run names; after KA it is drawn from its own glyph.
    auto moved = Layout("\u0924\u0902");
    auto own = Layout("\u0915\u0902");
    const float taAdvance = mDevanagari->Advance(ta, 100);
    EXPECT_FLOAT_EQ(moved.quads[1].x, At(anusvara, taAdvance - 10));
    EXPECT_FLOAT_EQ(own.quads[1].x, At(anusvara, kaAdvance));
}

TEST_F(GlyphRunsLayoutTest, ATableMadeForAnotherFaceIsRefused) {
    std::string error;
    auto table = GlyphRunTable::Parse(Table(mDevanagari->glyphCount() + 1, ""), &error);
    ASSERT_TRUE(table) << error;
    EXPECT_FALSE(mFonts->AttachRuns(1, std::move(*table), &error));
    EXPECT_NE(error.find("another face"), std::string::npos) << error;
}
