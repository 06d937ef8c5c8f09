// The program's analytics queue: the level screen reports its start into the data folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(AnalyticsProgramTest, TheFirstLevelsStartIsQueuedInTheDataFolder) {
    const fs::path dir = fs::temp_directory_path() / ("brittle-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = std::string(BRITTLE_APP_PATH) + " --headless --frames 90 --data-dir " +
                                dir.string() + " 2>" + (dir / "stderr.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream queue(dir / "analytics-queue.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(queue, line)) << "no analytics queue";
    EXPECT_EQ(line.rfind("{\"id\":\"", 0), 0u) << line;
    EXPECT_NE(line.find("\",\"event\":\"game_started\",\"level\":\"1\",\"time\":\""), std::string::npos) << line;
    EXPECT_FALSE(std::getline(queue, line)) << "one event: " << line;
    fs::remove_all(dir);
}

}  // namespace
