// The --input file: every kind of line it may hold, and every way a line can be wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/input/InputScript.h"
#include "tests/TempFolder.h"

namespace engine {
namespace {

using Kind = InputAction::Kind;

// The text mixes the layouts the parser has to accept: CRLF and LF endings, leading spaces, a tab
// between words, and a last line that ends without a newline.
TEST(InputScript, ReadsEveryActionSkippingBlankAndCommentLines) {
    const char* text =
        "# a level's first taps\r\n"
        "\n"
        "3 tap 270 480\r\n"
        "  10\tdown 12.5 0\n"
        "12 up 300 900.25\n"
        "5 key Escape\n"
        "6 key back\n"
        "7 key leftshift";  // no newline at the end
    InputScript script = ParseInputScript(text, "input.txt");
    ASSERT_EQ(script.error, "");
    // This must stop the test on a mismatch, because the checks below index actions 0 to 5
    // directly.
    ASSERT_EQ(script.actions.size(), 6u);
    const InputAction& tap = script.actions[0];
    EXPECT_EQ(tap.frame, 3);
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_EQ(tap.position, Vector2(270, 480));
    EXPECT_EQ(tap.line, 3);
    EXPECT_EQ(script.actions[1].kind, Kind::Down);
    // 12.5 and 900.25 have exact binary float values, so comparing with plain equality holds here.
    EXPECT_EQ(script.actions[1].position, Vector2(12.5f, 0));
    EXPECT_EQ(script.actions[1].line, 4);
    EXPECT_EQ(script.actions[2].kind, Kind::Up);
    EXPECT_EQ(script.actions[2].position, Vector2(300, 900.25f));
    EXPECT_EQ(script.actions[3].key, Key::Escape);
    EXPECT_EQ(script.actions[4].key, Key::Escape) << "Back is the back key";
    // Key names match whatever their case: "leftshift" finds LeftShift, just as "back" above is
    // accepted in lower case.
    EXPECT_EQ(script.actions[5].key, Key::LeftShift);
}

// Pointer state is judged in frame order, not file order. Sorted, the tap presses at 1 and
// releases at 2, the down follows at 2 and the up comes at 9. Judged in file order, the up on the
// first line would be refused, since nothing is down yet.
TEST(InputScript, LinesNeedNotBeInFrameOrder) {
    InputScript script = ParseInputScript("9 up 1 1\n2 down 1 1\n1 tap 5 5\n", "input.txt");
    EXPECT_EQ(script.error, "");
    EXPECT_EQ(script.actions.size(), 3u);
}

TEST(InputScript, EveryBadLineNamesFileLineAndFault) {
    struct Case {
        const char* text;
        // Searched for as a substring of the error, so a case may give only the part it cares
        // about.
        const char* message;
    };
    // Neighbouring cases separate similar faults. Twenty nines overflow 64 bits and so are not a
    // number at all, while 9223372036854775807 still fits and fails on range instead. The upper
    // limit is 2^40, and 1099511627777 is one past it. A tap holds the pointer through its own
    // frame, so a down at frame 2 clashes with a tap at 2; by the frame after, the tap has
    // released, so an up there finds nothing to lift.
    const Case cases[] = {
        {"1 tap 1 1\n2 tap 10\n", "input.txt: line 2: expected 'FRAME tap X Y'"},
        {"3 down 1 2 3\n", "input.txt: line 1: expected 'FRAME down X Y'"},
        {"3 up\n", "input.txt: line 1: expected 'FRAME up X Y'"},
        {"3 key\n", "input.txt: line 1: expected 'FRAME key NAME'"},
        {"3 key Escape now\n", "input.txt: line 1: expected 'FRAME key NAME'"},
        {"7\n", "input.txt: line 1: expected 'FRAME ACTION ...' (actions: tap, down, up, key)"},
        {"\n\n3 tapp 1 2\n", "input.txt: line 3: unknown action 'tapp' (expected tap, down, up or key)"},
        {"x tap 1 2\n", "input.txt: line 1: expected 'FRAME tap X Y': 'x' is not a frame number"},
        {"-2 tap 1 2\n", "input.txt: line 1: expected 'FRAME tap X Y': '-2' is not a frame number"},
        {"1.5 tap 1 2\n", "input.txt: line 1: expected 'FRAME tap X Y': '1.5' is not a frame number"},
        {"99999999999999999999 tap 1 2\n", "is not a frame number"},
        {"0 tap 1 2\n", "input.txt: line 1: expected 'FRAME tap X Y': frames count from 1, not 0"},
        {"9223372036854775807 tap 1 1\n", "frames count from 1 to 1099511627776, not 9223372036854775807"},
        {"1099511627777 key Escape\n", "frames count from 1 to 1099511627776"},
        {"4 tap -1 2\n", "input.txt: line 1: expected 'FRAME tap X Y': '-1' is not a pixel position"},
        {"4 tap 1 nan\n", "'nan' is not a pixel position"},
        {"4 tap 1e3 2\n", "'1e3' is not a pixel position"},
        {"4 tap 1,5 2\n", "'1,5' is not a pixel position"},
        {"4 key Hyper\n", "input.txt: line 1: unknown key 'Hyper'"},
        {"5 up 10 10\n", "input.txt: line 1: 'up' at frame 5 but the pointer is not down then"},
        {"1 down 1 1\n4 down 2 2\n",
         "input.txt: line 2: the pointer goes down at frame 4 but is already down there (since line 1)"},
        {"2 tap 1 1\n2 down 1 1\n", "input.txt: line 2: the pointer goes down at frame 2"},
        {"1 tap 1 1\n2 up 1 1\n", "input.txt: line 2: 'up' at frame 2 but the pointer is not down then"},
    };
    for (const Case& c : cases) {
        InputScript script = ParseInputScript(c.text, "input.txt");
        EXPECT_NE(script.error.find(c.message), std::string::npos) << c.text << "\n-> " << script.error;
        EXPECT_EQ(script.error.find('\n'), std::string::npos) << "one line: " << script.error;
        EXPECT_TRUE(script.actions.empty()) << c.text;
    }
}

TEST(InputScript, ATapReleasesBeforeTheNextFramesOwnLines) {
    // Tap down at 1, released at 2, then the line's own down at 2 and up at 3. The key line comes
    // last but belongs to frame 2, and does not disturb the pointer.
    EXPECT_EQ(ParseInputScript("1 tap 1 1\n2 down 1 1\n3 up 1 1\n2 key Space\n", "in").error, "");
    EXPECT_EQ(ParseInputScript("1 tap 1 1\n2 tap 1 1\n", "in").error, "");
}

TEST(InputScript, AFileThatCannotBeReadIsNamed) {
    const brittle::test::TempFolder dir("brittle-input-");
    InputScript missing = LoadInputScript((dir / "brittle-no-such-input.txt").string());
    EXPECT_NE(missing.error.find("brittle-no-such-input.txt: cannot be read"), std::string::npos)
        << missing.error;
    // On Linux a folder can be opened like a file and fails only when read, so it is a separate
    // case from a missing path.
    InputScript folder = LoadInputScript(dir.path().string());
    EXPECT_NE(folder.error.find("cannot be read"), std::string::npos) << folder.error;

    const auto path = dir / "brittle-input-script-test.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << "2 tap 5 6\n";
    InputScript script = LoadInputScript(path.string());
    EXPECT_EQ(script.error, "");
    EXPECT_EQ(script.actions.size(), 1u);
}

TEST(InputScript, LinesAndBadWordsAreBounded) {
    // The overlong line is made only of '#', which shows that the length limit applies to comments
    // as well.
    InputScript longLine = ParseInputScript("1 tap 1 1\n" + std::string(kMaxLineBytes + 1, '#'), "in");
    EXPECT_EQ(longLine.error, "in: line 2: longer than 1024 bytes");
    EXPECT_TRUE(longLine.actions.empty()) << "a refused script plays nothing";
    InputScript word = ParseInputScript("1 tap " + std::string(900, '7') + "\x01\n 1\n", "in");
    EXPECT_LT(word.error.size(), 200u) << word.error;
    EXPECT_EQ(word.error.find('\x01'), std::string::npos);
    // The last frame a script may name: its tap's release one frame later is still in range.
    EXPECT_EQ(ParseInputScript("1099511627776 tap 1 1\n", "in").error, "");
}

// Only a regular file of bounded size is read: a device that never ends, a pipe that never delivers and a
// file too large are refused at once.
TEST(InputScript, OnlyABoundedRegularFileIsRead) {
    const brittle::test::TempFolder folder("brittle-input-");
    const std::filesystem::path& dir = folder.path();
    const std::string fifo = (dir / "fifo").string(), huge = (dir / "huge.txt").string();
    // Without a real pipe the loop would only be testing a missing path, so a failure here ends
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream out(huge); }
    // Resizing needs an existing file, hence the empty one created just before; one byte over the
    // limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, kMaxScriptBytes + 1);  // sparse: costs no disk
    for (const std::string& path : {std::string("/dev/zero"), fifo, huge}) {
        // Nothing ever writes to the pipe, so a plain blocking open would hang here rather than
        // fail an expectation.
        InputScript script = LoadInputScript(path);
        EXPECT_NE(script.error.find(path + ": cannot be read ("), std::string::npos) << script.error;
        EXPECT_TRUE(script.actions.empty());
    }
}

}  // namespace
}  // namespace engine
