/*
 * Checks that numbered placeholders are filled in, in any order and repeatedly, and that a broken
 * pattern comes back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"

TEST(TextFormat, FormatsNumberedArgumentsWithoutLocale) {
    EXPECT_EQ(engine::FormatText("Level {0}", 12), "Level 12");
    EXPECT_EQ(engine::FormatText("{1} / {0} / {1}", 3, "x"), "x / 3 / x");
    EXPECT_EQ(engine::FormatText("{0}", 2.5), "2.5");
    EXPECT_EQ(engine::FormatText("Уровень {0}", 7), "Уровень 7");
}

TEST(TextFormat, MalformedPatternShowsRawTextAndWarns) {
    int warnings = 0;
    engine::Log::SetCapture(
        [&](engine::LogLevel level, std::string_view) { warnings += level == engine::LogLevel::Warning; });
    // Only {0} has an argument here, so {1} counts as malformed too. Each pattern must warn
    // exactly once.
    for (const char* bad : {"Level {0", "Level {1}", "Level {x}", "}{"}) {
        EXPECT_EQ(engine::FormatText(bad, 5), bad);
    }
    engine::Log::SetCapture({});
    EXPECT_EQ(warnings, 4);
}
