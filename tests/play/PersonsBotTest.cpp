// The bot playing as a person (--autoplay --human) over the whole order, against the bot itself: a person
// who taps only what was drawn a quarter of a second before, with a hand that lands up to 2 mm away, at
// most three taps a second, wins every level, the first one quickly, and never needs more than twice the
// bot's taps. Taps and seconds are game figures (the headless frame time is fixed), the same in every run.
// scripts/human-table.sh prints the same figures from the program, as the README's table shows them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/play/PlayFixture.h"

namespace brittle::test {
namespace {

TEST_F(PlayTest, APersonWinsEveryLevelSoonAndWithinTwiceTheBotsTaps) {
    constexpr int kLevels = 40;
    // The first level, as a new player meets it: taps and seconds at most.
    constexpr int32_t kFirstLevelTaps = 25;
    constexpr int32_t kFirstLevelSeconds = 20;

    Play(kLevels);
    const std::vector<AutoplayBot::Report> bot = reports;
    ASSERT_EQ(bot.size(), size_t(kLevels));

    Close();
    Open();
    asPerson = true;
    Play(kLevels, {}, 1200 * 60);
    ASSERT_EQ(reports.size(), size_t(kLevels));

    // Every level won at the first try (a loss would show as an extra line before its replay).
    std::string table;
    for (size_t i = 0; i < reports.size(); ++i) {
        const AutoplayBot::Report& person = reports[i];
        table += person.Json() + "  the bot: " + bot[i].Json() + "\n";
        SCOPED_TRACE(person.Json());
        EXPECT_TRUE(person.won);
        EXPECT_EQ(person.level, int32_t(i) + 1);
        EXPECT_EQ(person.level, bot[i].level);
        EXPECT_TRUE(bot[i].won) << bot[i].Json();
        EXPECT_LE(person.taps, 2 * bot[i].taps) << "the bot: " << bot[i].Json();
    }
    EXPECT_LE(reports[0].taps, kFirstLevelTaps) << reports[0].Json();
    EXPECT_LE(reports[0].seconds, kFirstLevelSeconds) << reports[0].Json();
    if (HasFailure() || std::getenv("BRITTLE_PRINT_TABLE")) std::printf("%s", table.c_str());
}

}  // namespace
}  // namespace brittle::test
