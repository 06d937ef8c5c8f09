// The program's analytics queue: the level screen reports its start into the data folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(AnalyticsProgramTest, TheFirstLevelsStartIsQueuedInTheDataFolder) {
    const brittle::test::TempFolder folder("brittle-analytics-program-");
    const fs::path& dir = folder.path();
    const std::string command = std::string(BRITTLE_APP_PATH) + " --headless --frames 90 --data-dir " +
                                dir.string() + " 2>" + (dir / "stderr.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream queue(dir / "analytics-queue.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(queue, line)) << "no analytics queue";
    EXPECT_EQ(line.rfind("{\"event\":\"game_started\",\"level\":\"1\",\"time\":\"", 0), 0u) << line;
    EXPECT_FALSE(std::getline(queue, line)) << "one event: " << line;
}

}  // namespace
