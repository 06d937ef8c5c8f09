// `brittle --view OBJECT_ID` from the outside: the frame written as a PNG, the line printed at the end,
// scripted taps breaking pieces, and an object that cannot be shown ending with status 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/models/ObjectModel.h"
#include "platform/render/Image.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Takes the piece count from the model itself, so the expected output follows the model when its
// pieces change.
int BarrelParts() {
    return int(brittle::GetObjectModel("Barrel").pieces.size());
}

// A status of -1 means the program did not exit by itself, for example because a signal ended it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ViewerProgramTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "data"); }

    // Every call in a test shares one data folder and overwrites out.txt and err.txt, so the texts
    // are copied into the Outcome. The shell splits args at spaces.
    Outcome Brittle(const std::string& args) {
        const std::string command = std::string(BRITTLE_APP_PATH) + " --data-dir " + (dir / "data").string() +
                                    " " + args + " >" + (dir / "out.txt").string() + " 2>" +
                                    (dir / "err.txt").string();
        const int raw = std::system(command.c_str());
        // Braced initialisers are evaluated in order, and the program has ended by now, so both
        // files are complete when read.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
    }

    // Must stay declared before dir, which is initialised from its path; members are constructed
    // in declaration order.
    brittle::test::TempFolder folder{"brittle-viewer-"};
    const fs::path dir = folder.path();
};

TEST_F(ViewerProgramTest, OffscreenWritesTheViewedObjectsFrameAndPrintsItsCount) {
    const fs::path png = dir / "view.png";
    Outcome r = Brittle("--offscreen --screen 90x160 --view Barrel --frames 3 --screenshot " + png.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("brittle: error"), std::string::npos) << r.err;
    // Compares the whole of stdout, so any additional output fails the test. No input was
    // scripted, hence 0 broken.
    EXPECT_EQ(r.out,
              "{\"object\":\"Barrel\",\"parts\":" + std::to_string(BarrelParts()) + ",\"broken\":0}\n");
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::LoadImageFile(png.string(), image, &error)) << error;
    EXPECT_EQ(image.width, 90);
    EXPECT_EQ(image.height, 160);
}

TEST_F(ViewerProgramTest, ScriptedTapsAndTheBombKeyBreakPieces) {
    std::ofstream(dir / "taps.txt") << "3 tap 270 480\n8 tap 250 600\n";
    Outcome taps = Brittle("--headless --view Vase --frames 20 --input " + (dir / "taps.txt").string());
    ASSERT_EQ(taps.status, 0) << taps.err;
    // Skips the 9 characters of "broken": including quotes and colon; atoi then reads digits up to
    // the closing brace.
    const auto broken = [](const std::string& line) {
        return std::atoi(line.c_str() + line.find("\"broken\":") + 9);
    };
    // Two taps must break more than two pieces, so at least one tap has to break several.
    EXPECT_GT(broken(taps.out), 2) << taps.out;

    std::ofstream(dir / "bomb.txt") << "3 key B\n";
    Outcome bomb = Brittle("--headless --view Vase --frames 10 --input " + (dir / "bomb.txt").string());
    ASSERT_EQ(bomb.status, 0) << bomb.err;
    const int parts = std::atoi(bomb.out.c_str() + bomb.out.find("\"parts\":") + 8);
    // Guards the next check, which would also hold for 0 broken of 0 parts.
    EXPECT_GE(parts, 20);
    EXPECT_EQ(broken(bomb.out), parts) << bomb.out;
}

TEST_F(ViewerProgramTest, AnObjectThatIsNotThereOrABadScriptEndsWithStatusTwo) {
    Outcome r = Brittle("--headless --view Teacup --frames 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--view Teacup: no object template \"Objects/Teacup\""), std::string::npos) << r.err;
    // A refused object must not leave a count line on stdout.
    EXPECT_TRUE(r.out.empty());

    std::ofstream(dir / "bad.txt") << "3 tap 270 480\n4 smash 1 2\n";
    Outcome bad = Brittle("--headless --view Vase --frames 3 --input " + (dir / "bad.txt").string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.txt: line 2"), std::string::npos) << bad.err;
}

}  // namespace
