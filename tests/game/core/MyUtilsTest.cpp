/*
 * Runs MyUtils and GameSettings on tables of inputs and expected results. The colour tests cover
 * both directions, hex text to colour and back, and what unreadable text gives. The others pin the
 * rounding of halves, the choice of a plural form and the way a scoped override of the settings
 * ends with its block.
 */
#include <gtest/gtest.h>

#include "game/core/GameSettings.h"
#include "game/core/MyUtils.h"

using brittle::MyUtils;

TEST(MyUtils, HexToColorReadsSixDigitsAndIgnoresTheRest) {
    struct Case {
        const char* text;
        float r, g, b;
    } cases[] = {
        {"FF8000", 1.f, 128 / 255.f, 0.f},
        {"ff8000cc", 1.f, 128 / 255.f, 0.f},  // an alpha pair is ignored: alpha stays 1
        {"1A2B3C", 26 / 255.f, 43 / 255.f, 60 / 255.f},
        {"000000", 0.f, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        const engine::Color color = MyUtils::HexToColor(c.text);
        EXPECT_FLOAT_EQ(color.r, c.r) << c.text;
        EXPECT_FLOAT_EQ(color.g, c.g) << c.text;
        EXPECT_FLOAT_EQ(color.b, c.b) << c.text;
        EXPECT_FLOAT_EQ(color.a, 1.f) << c.text;
    }
    EXPECT_EQ(MyUtils::HexToColor32("ff8000cc"), (engine::Color32{255, 128, 0, 255}));
}

TEST(MyUtils, BadColourTextGivesOpaqueBlackAndIsRecognised) {
    // The last text is six bytes long, but its final two bytes are one accented letter, so a check
    // of length alone would let it through.
    for (const char* text : {"", "FF80", "FF800", "#FF8000", "GG8000", "FF 800", "FF80\xC3\xA9"}) {
        EXPECT_FALSE(MyUtils::IsHexColor(text)) << text;
        EXPECT_EQ(MyUtils::HexToColor(text), (engine::Color{0, 0, 0, 1})) << text;
        EXPECT_EQ(MyUtils::HexToColor32(text), (engine::Color32{0, 0, 0, 255})) << text;
    }
    EXPECT_TRUE(MyUtils::IsHexColor("aBcDeF"));
}

TEST(MyUtils, ColorToHexFloorsEachChannel) {
    EXPECT_EQ(MyUtils::ColorToHex(engine::Color{1, 0.5f, 0, 1}), "FF7F00");  // 127.5 floors to 127
    // A channel made from a hex pair must return to the same pair in spite of the floor, and alpha
    // 0 leaves no trace in the text.
    EXPECT_EQ(MyUtils::ColorToHex(engine::Color{26 / 255.f, 43 / 255.f, 60 / 255.f, 0}), "1A2B3C");
    EXPECT_EQ(MyUtils::ColorToHex(engine::Color{2, -1, 0, 1}), "FF0000");  // limited to 0..1
    EXPECT_EQ(MyUtils::ColorToHex(engine::Color32{171, 205, 239, 1}), "ABCDEF");
    // Small channels keep their leading zero, 5 as "05", or the text would be shorter than six
    // digits.
    EXPECT_EQ(MyUtils::ColorToHex(engine::Color32{0, 5, 16, 255}), "000510");
}

TEST(MyUtils, RoundToGoesToTheEvenNeighbourAtHalf) {
    // Values such as 0.125, 0.375 and 2.5 are exact in binary, so they are true halves: 12.5 goes
    // down to 12 and 37.5 up to 38, the even neighbour each time.
    struct Case {
        float value;
        int digits;
        float expected;
    } cases[] = {
        {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {-2.5f, 0, -2.f},         {2.5f, 0, 2.f},
        {3.5f, 0, 4.f},     {0.756f, 2, 0.76f}, {1234.5678f, 1, 1234.6f}, {0.3333f, 0, 0.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MyUtils::RoundTo(c.value, c.digits), c.expected) << c.value;
    const engine::Vector3 v = MyUtils::RoundTo(engine::Vector3(0.125f, 0.375f, -1.006f), 2);
    EXPECT_FLOAT_EQ(v.x, 0.12f);
    EXPECT_FLOAT_EQ(v.y, 0.38f);
    EXPECT_FLOAT_EQ(v.z, -1.01f);
}

TEST(MyUtils, GetUnitsChoosesThePluralForm) {
    // The last two digits decide first: 11, 12, 14 and 111 take "five" although they end in 1, 2
    // or 4. After that a final 1 gives "one" and 2 to 4 give "two". Negative numbers take "five"
    // whatever their digits, as -21 shows.
    struct Case {
        int n;
        const char* form;
    } cases[] = {
        {11, "five"}, {12, "five"}, {14, "five"}, {111, "five"}, {19, "five"},  {2, "two"},   {3, "two"},
        {4, "two"},   {22, "two"},  {104, "two"}, {1, "one"},    {21, "one"},   {101, "one"}, {0, "five"},
        {5, "five"},  {25, "five"}, {-1, "five"}, {-2, "five"},  {-21, "five"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyUtils::GetUnits(c.n, "one", "two", "five"), c.form) << c.n;
}

TEST(GameSettings, BuildValuesAndTestOverride) {
    using namespace brittle;
    EXPECT_EQ(GameSettings::levelsOrderMode(), LevelsOrderMode::Randomized);
    EXPECT_EQ(GameSettings::levelsRandomizerMode(), LevelsRandomizerMode::LoadFromFile);
    EXPECT_EQ(GameSettings::coinAccrualMode(), CoinAccrualMode::FirstTime);
    {
        // The override lasts as long as this object, so the block around it ends the override
        // before the build values are checked again.
        GameSettings::ScopedTestOverride o(LevelsOrderMode::Direct, LevelsRandomizerMode::Always,
                                           CoinAccrualMode::Always);
        EXPECT_EQ(GameSettings::levelsOrderMode(), LevelsOrderMode::Direct);
        EXPECT_EQ(GameSettings::levelsRandomizerMode(), LevelsRandomizerMode::Always);
        EXPECT_EQ(GameSettings::coinAccrualMode(), CoinAccrualMode::Always);
    }
    EXPECT_EQ(GameSettings::levelsOrderMode(), LevelsOrderMode::Randomized);
    EXPECT_EQ(GameSettings::levelsRandomizerMode(), LevelsRandomizerMode::LoadFromFile);
}
