/*
 * Reads text resources by name from a folder made for the test, and checks that good names log no
 * error while missing or escaping ones give no text and one error line. SetUp points the global
 * content root at that folder and captures the log; TearDown undoes both, so later tests do not
 * see them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

class TextResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        mSaved = engine::Resources::contentRoot();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        base = fs::temp_directory_path() / ("brittle-res-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "content" / "resources" / "Levels");
        std::ofstream(base / "content" / "resources" / "levels.json") << R"({"levels":[]})";
        std::ofstream(base / "content" / "resources" / "Levels" / "first.json") << "[1]";
        std::ofstream(base / "secret.json") << "secret";
        engine::Resources::SetContentRoot(base / "content");
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The capture holds this, so it is removed while the fixture is still alive.
        engine::Log::SetCapture({});
        engine::Resources::SetContentRoot(mSaved);
        fs::remove_all(base);
    }
    fs::path base;
    std::vector<std::string> errors;

private:
    fs::path mSaved;
};

TEST_F(TextResourcesTest, ReadsResourcesByName) {
    EXPECT_EQ(engine::Resources::LoadText("levels"), R"({"levels":[]})");
    EXPECT_EQ(engine::Resources::LoadText("Levels/first"), "[1]");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(engine::Resources::LoadText("missing"), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

TEST_F(TextResourcesTest, RefusesNamesThatLeaveTheContentRoot) {
    // Leads back to base, so link/secret names the existing secret.json and must be refused for
    // where the link goes.
    fs::create_directory_symlink(base, base / "content" / "resources" / "link");
    // The explicit length keeps the NUL inside the name. One of the views below points into this
    // string, so it has to outlive the loop.
    const std::string withNul("levels\0x", 8);
    for (std::string_view name :
         {std::string_view("../../secret"), std::string_view("Levels/../levels"),
          std::string_view("/etc/passwd"), std::string_view("..\\secret"), std::string_view("Levels\\first"),
          std::string_view(withNul), std::string_view(""), std::string_view("link/secret")}) {
        errors.clear();
        EXPECT_EQ(engine::Resources::LoadText(name), std::nullopt) << name;
        EXPECT_EQ(errors.size(), 1u) << name;
    }
}
