// --autoplay from the outside: the program plays the levels asked for, prints one JSON line per decided
// level on stdout, stores the progress and ends with status 0; the same seed gives the same lines in
// another process; it plays with real rendering too. (The device language is set, as on a phone, so a
// warning would be the game's own.)

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"
#include "platform/render/Image.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;  // stdout
    std::string err;
};

ProgramRun Autoplay(const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = "env LANG=en_US.UTF-8 " + std::string(BRITTLE_APP_PATH) + " " + args + " >" +
                                out.string() + " 2>" + err.string();
    const int raw = std::system(command.c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    std::ifstream e(err);
    std::stringstream s;
    s << e.rdbuf();
    r.err = s.str();
    return r;
}

class AutoplayProgramTest : public testing::Test {
protected:
    brittle::test::TempFolder folder{"brittle-autoplay-"};
    const fs::path dir = folder.path();
};

TEST_F(AutoplayProgramTest, PlaysTheLevelsAskedForPrintsALineForEachAndStoresTheProgress) {
    const ProgramRun first =
        Autoplay("--headless --autoplay --levels 3 --seed 7 --data-dir " + (dir / "a").string(), dir);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 3u) << first.err;
    const char* kinds[] = {"Regular", "Bomb", "Time"};
    const char* objects[] = {"PiggyBank", "BoxWooden", "ColumnAntique"};
    int64_t coins = 0;
    for (size_t i = 0; i < 3; ++i) {
        const engine::JsonNode line = engine::JsonNode::Parse(first.lines[i]);
        SCOPED_TRACE(first.lines[i]);
        EXPECT_EQ(line.MemberNames(), (std::vector<std::string>{"level", "kind", "object", "result", "taps",
                                                                "seconds", "coins"}));
        EXPECT_EQ(line["level"].AsInt(), int64_t(i) + 1);
        EXPECT_EQ(line["kind"].AsString(), kinds[i]);
        EXPECT_EQ(line["object"].AsString(), objects[i]);
        EXPECT_EQ(line["result"].AsString(), "won");
        EXPECT_GT(line["taps"].AsInt(), 0);
        EXPECT_GT(line["coins"].AsInt(), coins);
        coins = line["coins"].AsInt();
    }
    EXPECT_EQ(first.err.find("warning"), std::string::npos) << first.err;
    engine::SqliteStore store((dir / "a" / "store.sqlite").string());
    EXPECT_NE(store.GetText("Profile.Info").value_or("").find(std::to_string(coins)), std::string::npos);

    // Another process, the same seed: the same play, tap for tap.
    const ProgramRun second =
        Autoplay("--headless --autoplay --levels 3 --seed 7 --data-dir " + (dir / "b").string(), dir);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.lines, first.lines);

    // A restart goes on where the last run stopped.
    const ProgramRun more =
        Autoplay("--headless --autoplay --levels 1 --seed 7 --data-dir " + (dir / "a").string(), dir);
    ASSERT_EQ(more.status, 0) << more.err;
    ASSERT_EQ(more.lines.size(), 1u);
    EXPECT_EQ(engine::JsonNode::Parse(more.lines[0])["level"].AsInt(), 4);
}

TEST_F(AutoplayProgramTest, PlaysWithRealRenderingAndRefusesLevelsWithoutTheBot) {
    // The run ends when the bot's last level is decided; --screenshot takes the last frame drawn.
    const fs::path png = dir / "last.png";
    const ProgramRun drawn = Autoplay("--offscreen --autoplay --levels 1 --screenshot " + png.string() +
                                          " --data-dir " + (dir / "c").string(),
                                      dir);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_EQ(engine::JsonNode::Parse(drawn.lines[0])["result"].AsString(), "won");
    engine::Image image;
    std::string error;
    EXPECT_TRUE(engine::LoadImageFile(png.string(), image, &error)) << error;

    const ProgramRun alone = Autoplay("--headless --levels 2 --data-dir " + (dir / "d").string(), dir);
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--levels N needs --autoplay"), std::string::npos) << alone.err;
    const ProgramRun person = Autoplay("--headless --human --data-dir " + (dir / "e").string(), dir);
    EXPECT_EQ(person.status, 2);
    EXPECT_NE(person.err.find("--human needs --autoplay"), std::string::npos) << person.err;
}

// --human: the bot plays as a person, with the same lines; its hand follows the seed, so a second process
// with the same seed plays the same level tap for tap.
TEST_F(AutoplayProgramTest, PlaysAsAPersonTheSameWayForTheSameSeed) {
    std::vector<std::string> lines[2];
    for (int run = 0; run < 2; ++run) {
        const ProgramRun r = Autoplay("--headless --autoplay --human --levels 1 --seed 11 --data-dir " +
                                          (dir / ("p" + std::to_string(run))).string(),
                                      dir);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.err;
        const engine::JsonNode line = engine::JsonNode::Parse(r.lines[0]);
        EXPECT_EQ(line.MemberNames(), (std::vector<std::string>{"level", "kind", "object", "result", "taps",
                                                                "seconds", "coins"}));
        EXPECT_EQ(line["result"].AsString(), "won") << r.lines[0];
        lines[run] = r.lines;
    }
    EXPECT_EQ(lines[1], lines[0]);
}

}  // namespace
