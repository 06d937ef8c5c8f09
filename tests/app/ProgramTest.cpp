// The whole program from the outside: start-up on a fresh data folder, content faults, bad options.

#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the built program with the given arguments; stderr is captured.
RunResult RunBrittle(const std::string& args, const fs::path& dir) {
    const fs::path errFile = dir / "stderr.txt";
    const std::string command = std::string(BRITTLE_APP_PATH) + " " + args + " 2>" + errFile.string();
    int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brittle-program-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ProgramTest, FirstRunStoresNoProfileKeys) {
    RunResult r = RunBrittle("--headless --frames 10 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir / "data" / "store.sqlite"));
    EXPECT_TRUE(fs::exists(dir / "data" / "brittle.log"));
    engine::SqliteStore store((dir / "data" / "store.sqlite").string());
    for (const char* key : {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures",
                            "Profile.Gems", "Profile.LevelIndexes"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(ProgramTest, BrokenContentEndsWithStatusTwoNamingFileAndEntry) {
    fs::create_directories(dir / "content");
    fs::copy(fs::path(BRITTLE_CONTENT_DIR) / "resources", dir / "content" / "resources",
             fs::copy_options::recursive);
    std::string levels;
    {
        std::ifstream in(dir / "content" / "resources" / "levels.json");
        std::stringstream s;
        s << in.rdbuf();
        levels = s.str();
    }
    // The first level's kind becomes a name the game does not know.
    auto at = levels.find("\"Regular\"");
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, 9, "\"regular\"");
    std::ofstream(dir / "content" / "resources" / "levels.json") << levels;

    RunResult r = RunBrittle("--headless --frames 3 --data-dir " + (dir / "data").string() + " --content-dir " +
                                 (dir / "content").string(),
                             dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("levels.json: entry "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("regular"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "store.sqlite")) << "nothing is built from broken content";
}

TEST_F(ProgramTest, BadOptionsAndMissingContentEndWithStatusTwo) {
    for (const std::string& args : {std::string("--frames zero"), std::string("--no-such-option"),
                                    "--headless --frames 1 --data-dir " + (dir / "data").string() +
                                        " --content-dir " + (dir / "nowhere").string(),
                                    "--headless --frames 1 --data-dir " + (dir / "data").string() +
                                        " --language xx"}) {
        RunResult r = RunBrittle(args, dir);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("brittle: "), std::string::npos) << args;
    }
}

}  // namespace
