/*
 * Checks ParseOptions by calling it directly with argument lists, without starting the program. An
 * empty error string means the line was accepted, so the good case asserts that before it reads
 * the options. The bad cases look only at the error, which has to be a single line that can be
 * printed as it is.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using brittle::ParseOptions;

TEST(Options, ReadsEveryKindOfValue) {
    // --seed=42 carries its value after an equals sign while the others take the next argument, so
    // both spellings are covered.
    auto r = ParseOptions({"--headless", "--frames", "10", "--data-dir", "/tmp/d", "--seed=42", "--screen",
                           "1080x2340", "--safe-area", "0,80,1080,2200", "--screenshot-frame", "3", "--view",
                           "PiggyBank", "--frame-times", "/tmp/t.txt"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.screen, std::pair(1080, 2340));
    // Has to stop the test on failure, because the next lines dereference safeArea. The four
    // numbers are x, y, width and height: 0,80,1080,2200 gives y 80 and height 2200.
    ASSERT_TRUE(r.options.safeArea);
    EXPECT_EQ(r.options.safeArea->y, 80);
    EXPECT_EQ(r.options.safeArea->height, 2200);
    EXPECT_EQ(r.options.screenshotFrame, 3);
    EXPECT_EQ(r.options.viewObject, "PiggyBank");
    EXPECT_EQ(r.options.frameTimesFile, "/tmp/t.txt");
}

TEST(Options, RejectsBadCommandLinesWithOneLine) {
    // Each entry is a whole command line and needs at least one argument, since the loop prints
    // args[0].
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--seed", "1.5"},
        {"--screen", "1080"},
        {"--screen", "0x100"},
        {"--screen", "10x10x10"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "a,b,c,d"},
        {"--data-dir", ""},
        {"--headless", "--offscreen"},
        {"--help=yes"},
        {"stray"},
        // Numbers out of range, not finite or too large for the pixel and frame counts they become.
        {"--safe-area", "nan,nan,nan,nan"},
        {"--safe-area", "inf,0,1,1"},
        {"--safe-area", "0,0,1e39,1"},
        {"--safe-area", "0,0,-inf,1"},
        {"--safe-area", "-1,0,10,10"},
        {"--screen", "nanx100"},
        {"--screen", "infx100"},
        {"--screen", "1e39x100"},
        {"--screen", "100x16385"},
        {"--frames", "9223372036854775807"},
        {"--screenshot-frame", "1e3"},
        {"--levels", "99999999999999999"},
        {"--seed", "18446744073709551616"},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// A hostile value is quoted in part and escaped: the error stays one short line.
TEST(Options, BadValueIsQuotedShortAndEscaped) {
    // About a million nines and a newline go in; the message must stay under 200 characters, and a
    // failure prints at most 300 of them.
    auto r = ParseOptions({"--screen", std::string(1 << 20, '9') + "\n"});
    EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 300);
    r = ParseOptions({std::string("--bogus\nline two\x01")});
    EXPECT_EQ(r.error, "unknown option '--bogus\\nline two\\x01' (try --help)");
}
