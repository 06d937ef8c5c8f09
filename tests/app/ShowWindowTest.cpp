// `--show-window NAME`: the program opens the window after start-up, and refuses a name the game has no
// window for.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/Image.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ShowWindowTest : public testing::Test {
protected:
    // The program's exit status; its stderr in `err`.
    int Run(const std::string& args) {
        const fs::path errFile = dir / "stderr.txt";
        const std::string command = std::string(BRITTLE_APP_PATH) + " --data-dir " + (dir / "data").string() +
                                    " " + args + " 2>" + errFile.string();
        const int raw = std::system(command.c_str());
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        err = s.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    brittle::test::TempFolder folder{"brittle-show-window-"};
    const fs::path dir = folder.path();
    std::string err;
};

TEST_F(ShowWindowTest, AWindowOfTheGameOpensAndAnUnknownNameEndsWithStatusTwo) {
    EXPECT_EQ(Run("--headless --frames 60 --show-window SettingsWindow"), 0) << err;
    EXPECT_EQ(Run("--headless --frames 5 --show-window Shop"), 2);
    EXPECT_NE(err.find("--show-window Shop: the game has no such window"), std::string::npos) << err;
}

TEST_F(ShowWindowTest, TheOpenedWindowIsOnTheScreenshot) {
    const fs::path shot = dir / "settings.png", plain = dir / "plain.png";
    ASSERT_EQ(Run("--offscreen --screen 270x480 --frames 60 --show-window SettingsWindow --screenshot " +
                  shot.string()),
              0)
        << err;
    ASSERT_EQ(Run("--offscreen --screen 270x480 --frames 60 --screenshot " + plain.string()), 0) << err;
    engine::Image a, b;
    std::string error;
    ASSERT_TRUE(engine::LoadImageFile(shot.string(), a, &error)) << error;
    ASSERT_TRUE(engine::LoadImageFile(plain.string(), b, &error)) << error;
    // The middle of the screen is the settings box (cream) with the window, the level's colour without.
    const engine::Color32 withWindow = a.At(135, 200), without = b.At(135, 200);
    EXPECT_GT(int(withWindow.r) + withWindow.g + withWindow.b, 3 * 225);
    EXPECT_NE(withWindow, without);
}

TEST_F(ShowWindowTest, EveryWindowShowsHindiWithoutMissingGlyphs) {
    // The corrected Hindi's private-use codes are drawn from the Devanagari face's glyph runs: no code point
    // of any text on these screens is left to the missing-glyph box.
    for (const char* window : {"SettingsWindow", "MessageDialog", "ConfirmDialog"}) {
        ASSERT_EQ(Run(std::string("--offscreen --screen 270x480 --frames 90 --language hi --show-window ") +
                      window),
                  0)
            << err;
        EXPECT_EQ(err.find("no font of the set draws"), std::string::npos) << window << ": " << err;
        EXPECT_EQ(err.find("glyph runs"), std::string::npos) << window << ": " << err;
    }
}

}  // namespace
