// The whole program from the outside: start-up on a fresh data folder, content faults, bad options.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/audio/SoundManager.h"
#include "platform/render/Image.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 unless the command exited normally, a value no test here expects.
struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the built program with the given arguments (and environment settings, "NAME=value ..."); stderr is
// captured.
RunResult RunBrittle(const std::string& args, const fs::path& dir, const std::string& environment = "") {
    // Each run overwrites this file, so the captured text belongs to the latest run alone. The
    // folder must exist already, as the shell opens the file before it starts the program.
    const fs::path errFile = dir / "stderr.txt";
    // The env prefix sets the variables for this one command and leaves the test process's own
    // environment alone.
    const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                                std::string(BRITTLE_APP_PATH) + " " + args + " 2>" + errFile.string();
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
    void SetUp() override { fs::create_directories(dir / "data"); }
    brittle::test::TempFolder folder{"brittle-program-"};
    const fs::path dir = folder.path();
};

TEST_F(ProgramTest, FirstRunStoresNoProfileKeys) {
    RunResult r = RunBrittle("--headless --frames 10 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir / "data" / "store.sqlite"));
    EXPECT_TRUE(fs::exists(dir / "data" / "brittle.log"));
    // The store is opened only after the program has ended, so the test reads what was really left
    // on disk.
    engine::SqliteStore store((dir / "data" / "store.sqlite").string());
    for (const char* key : {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures",
                            "Profile.Gems", "Profile.LevelIndexes"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

// Each fault of the shipped content ends the run with status 2 and one line naming it, before anything is
// built or stored: the check that runs first knows every rule the game relies on later.
TEST_F(ProgramTest, BrokenContentEndsWithStatusTwoNamingFileAndEntryOnce) {
    struct Case {
        const char* resource;
        std::string from, to;  // the first `from` becomes `to`; an empty `from` appends
        const char* named;     // in the one line of the fault
    };
    const Case cases[] = {
        {"levels", "\"Regular\"", "\"regular\"", "\"kind\" is \"regular\""},
        {"levels", "\"rim\": \"FFA8BD\"", "\"rim\": 123456", "\"rim\" is 123456"},
        {"levels", "\"time\": 34.5", "\"time\": 1e-300", "a Time level needs \"time\" > 0"},
        {"objects", "", std::string("\0{}", 3), "objects.json: a NUL byte at byte"},
        {"strings", "\"strings\": [", "\"strings\": [], \"unused\": [", "\"strings\" is empty"},
        {"analytics", "\"url\": \"\"", "\"url\": \"http://collector.example.com/e\"",
         "analytics.json: url \"http://collector.example.com/e\" is not https"},
        {"analytics", "\"batchSize\": 50", "\"batchSize\": 501", "analytics.json: batchSize must be"},
        {"analytics", "{", "{\"device\": \"id\", ", "analytics.json: unknown member \"device\""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "content");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "content");
        fs::copy(fs::path(BRITTLE_CONTENT_DIR) / "resources", dir / "content" / "resources",
                 fs::copy_options::recursive);
        const fs::path file = dir / "content" / "resources" / (std::string(c.resource) + ".json");
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
        }
        if (c.from.empty()) {
            text += c.to;
        } else {
            auto at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, c.from.size(), c.to);
        }
        std::ofstream(file, std::ios::binary) << text;

        RunResult r = RunBrittle("--headless --frames 3 --data-dir " + (dir / "data").string() +
                                     " --content-dir " + (dir / "content").string(),
                                 dir);
        EXPECT_EQ(r.status, 2) << c.named;
        const auto first = r.err.find(c.named);
        EXPECT_NE(first, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.named, first + 1), std::string::npos) << "said twice:\n" << r.err;
        EXPECT_FALSE(fs::exists(dir / "data" / "store.sqlite")) << "nothing is built from broken content";
    }
}

// Every file the game draws or plays is checked before the first scene: a faulty one ends the run with
// status 2 and one line naming it, before anything is stored.
TEST_F(ProgramTest, AFaultyAssetEndsWithStatusTwoNamingTheFile) {
    // A PNG whose header claims a width of 10^9 pixels (its checksum made to match).
    auto hugeWidth = [](std::string png) {
        const uint32_t width = 1000000000;
        for (int i = 0; i < 4; ++i) png[16 + i] = char(width >> (24 - 8 * i));
        uint32_t crc = 0xFFFFFFFFu;
        for (int i = 12; i < 29; ++i) {
            crc ^= uint8_t(png[i]);
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
        return png;
    };
    struct Case {
        const char* file;
        std::function<std::string(std::string)> spoil;  // nothing: the file is removed
        const char* named;
    };
    const Case cases[] = {
        {"fonts/NotoSans-Bold.ttf", [](std::string t) { return std::string(t.size() / 4, '\x5a'); },
         "fonts/NotoSans-Bold.ttf: is not a font"},
        {"fonts/NotoSans-Regular.ttf", [](std::string) { return std::string("garbage"); },
         "fonts/NotoSans-Regular.ttf: is not a font"},
        {"art/icon_coin.png", hugeWidth, "art/icon_coin.png"},
        {"art/panel_window.png", nullptr, "art/panel_window.png"},
        {"sounds/win.wav", [](std::string t) { return t.substr(0, 20); }, "sounds/win.wav"},
        {"music/level_2.wav", nullptr, "music/level_2.wav"},
        {"shaders/CrossFlareBlur.frag", [](std::string) { return std::string("not a shader"); },
         "shaders/CrossFlareBlur.frag"},
        {"resources/strings.json",
         [](std::string t) {
             const std::string key = "\"key\": \"Level_Title\"";
             const auto at = t.find(key);
             return at == std::string::npos ? t : t.replace(at, key.size(), "\"key\": \"Level_Titel\"");
         },
         "has no \"Level_Title\""},
    };
    const fs::path content = dir / "content";
    fs::copy(BRITTLE_CONTENT_DIR, content, fs::copy_options::recursive);
    RunResult sound = RunBrittle(
        "--headless --frames 1 --data-dir " + (dir / "sound").string() + " --content-dir " + content.string(),
        dir);
    ASSERT_EQ(sound.status, 0) << sound.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir / "data");
        const fs::path file = content / c.file;
        std::string original;
        {
            std::ifstream in(file, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            original = s.str();
        }
        if (c.spoil)
            std::ofstream(file, std::ios::binary) << c.spoil(original);
        else
            fs::remove(file);
        RunResult r = RunBrittle("--headless --frames 3 --data-dir " + (dir / "data").string() +
                                     " --content-dir " + content.string(),
                                 dir);
        std::ofstream(file, std::ios::binary) << original;
        EXPECT_EQ(r.status, 2) << r.err;
        const auto first = r.err.find(c.named);
        EXPECT_NE(first, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.named, first + 1), std::string::npos) << "said twice:\n" << r.err;
        EXPECT_FALSE(fs::exists(dir / "data" / "store.sqlite"));
    }
}

// The glow's shaders are read as text before the first scene and built by the driver after the first frame:
// a shader only the driver can refuse ends a drawn run there, naming the file once; a headless run, which
// builds nothing, plays on.
TEST_F(ProgramTest, AGlowShaderTheDriverCannotBuildEndsTheRunAfterTheFirstFrame) {
    const fs::path content = dir / "content";
    fs::copy(BRITTLE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "shaders" / "CrossFlareBlur.frag") << "void main() { this is no GLSL; }\n";
    const std::string args = " --frames 3 --content-dir " + content.string() + " --data-dir ";
    RunResult drawn = RunBrittle("--offscreen" + args + (dir / "drawn").string(), dir);
    EXPECT_EQ(drawn.status, 2) << drawn.err;
    const std::string named = "brittle: content: shaders/CrossFlareBlur.frag: does not build";
    const auto at = drawn.err.find(named);
    EXPECT_NE(at, std::string::npos) << drawn.err;
    EXPECT_EQ(drawn.err.find("CrossFlareBlur.frag", at + named.size()), std::string::npos) << "said twice:\n"
                                                                                           << drawn.err;
    RunResult headless = RunBrittle("--headless" + args + (dir / "headless").string(), dir);
    EXPECT_EQ(headless.status, 0) << headless.err;
}

TEST_F(ProgramTest, BadOptionsAndMissingContentEndWithStatusTwo) {
    for (const std::string& args :
         {std::string("--frames zero"), std::string("--no-such-option"),
          "--headless --frames 1 --data-dir " + (dir / "data").string() + " --content-dir " +
              (dir / "nowhere").string(),
          "--headless --frames 1 --data-dir " + (dir / "data").string() + " --language xx"}) {
        RunResult r = RunBrittle(args, dir);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("brittle: "), std::string::npos) << args;
    }
    // A language the game does not offer is refused before anything is stored.
    EXPECT_FALSE(fs::exists(dir / "data" / "store.sqlite"));
}

TEST_F(ProgramTest, OffscreenRunsWriteAPngOfTheFrameAsked) {
    const std::string data = " --data-dir " + (dir / "data").string();
    const fs::path last = dir / "last.png", second = dir / "second.png";
    // Without --screen the picture has WindowDesc's default size of 540 by 960, which is checked
    // below.
    RunResult r = RunBrittle("--offscreen --frames 3 --screenshot " + last.string() + data, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::LoadImageFile(last.string(), image, &error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);

    r = RunBrittle(
        "--offscreen --screen 90x160 --frames 3 --screenshot-frame 2 --screenshot " + second.string() + data,
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(engine::LoadImageFile(second.string(), image, &error)) << error;
    EXPECT_EQ(image.width, 90) << "the pretended phone shape";
    EXPECT_EQ(image.height, 160);
}

TEST_F(ProgramTest, ScriptedInputIsPlayedAndABadLineEndsWithStatusTwo) {
    const std::string data = " --data-dir " + (dir / "data").string();
    // On the 540x960 screen: the level screen's settings button in the upper-right corner, then the sound
    // switch of the settings window it opens; the back key closes the window, so the second tap on the
    // switch's place meets nothing. Without the back key that tap switches the sound on again.
    const std::string taps =
        "# the first scene change is over by frame 50\n60 tap 476 896\n100 tap 400 615\n";
    struct Script {
        std::string text;
        const char* storedSound;  // the start of the stored sound settings after the run
    } scripts[] = {
        {taps + "130 key Escape\n170 tap 400 615\n", "{\"se\":0,"},
        {taps + "170 tap 400 615\n", "{\"se\":1,"},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.text);
        fs::remove_all(dir / "data");
        std::ofstream(dir / "good.txt") << script.text;
        RunResult r =
            RunBrittle("--headless --frames 200 --input " + (dir / "good.txt").string() + data, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        engine::SqliteStore store((dir / "data" / "store.sqlite").string());
        EXPECT_EQ(store.GetText(brittle::SoundManager::InfoKey()).value_or("(nothing stored)").substr(0, 8),
                  script.storedSound);
    }

    RunResult r;
    std::ofstream(dir / "input.txt") << "1 tap 10 10\n2 down 5 5\n3 tap 10\n";
    r = RunBrittle("--headless --frames 6 --input " + (dir / "input.txt").string() + data, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("input.txt: line 3: expected 'FRAME tap X Y'"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    r = RunBrittle("--headless --frames 6 --input " + (dir / "missing.txt").string() + data, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("missing.txt: cannot be read"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, ScreenAndScreenshotOptionsThatCannotWorkEndWithStatusTwo) {
    const std::string data = " --data-dir " + (dir / "data").string();
    const std::string png = " --screenshot " + (dir / "x.png").string();
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --frames 2" + png, "--screenshot needs drawn pixels"},
        {"--offscreen --frames 2 --screenshot-frame 5" + png, "comes after the last frame"},
        {"--offscreen --frames 2 --screenshot-frame 1", "--screenshot-frame needs --screenshot FILE"},
        {"--offscreen --frames 1 --screenshot " + (dir / "no" / "such" / "x.png").string(), "screenshot "},
        {"--headless --frames 1 --screen 100x200 --safe-area 0,0,100,300", "does not fit the 100x200 screen"},
    };
    for (const Case& c : cases) {
        RunResult r = RunBrittle(c.args + data, dir, "LANG=en_US.UTF-8");
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // One fault, one line (whatever the machine adds: no sound device, the GL driver).
        std::istringstream lines(r.err);
        int saying = 0;
        for (std::string line; std::getline(lines, line);)
            saying += line.find(c.message) != std::string::npos;
        EXPECT_EQ(saying, 1) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// SIGTERM, SIGINT and SIGHUP end a headless run as a window's close does: status 0, every decided level
// saved, and the analytics queue holding whole lines, one started and one finished per decided level (and
// the start of the level in play).
TEST_F(ProgramTest, StopSignalsEndTheRunWithTheFinalSaveAndStatusZero) {
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        const fs::path data = dir / signal, out = dir / (std::string(signal) + ".txt");
        const std::string command = "sh -c 'LANG=en_US.UTF-8 " + std::string(BRITTLE_APP_PATH) +
                                    " --headless --autoplay --levels 40 --seed 3 --data-dir " +
                                    data.string() + " >" + out.string() + " 2>" +
                                    (dir / "stderr.txt").string() + " & p=$!; while [ ! -s " + out.string() +
                                    " ]; do sleep 0.05; done; kill -" + signal + " $p; wait $p'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        std::ifstream in(out);
        int decided = 0, won = 0;
        for (std::string line; std::getline(in, line);) {
            ++decided;
            won += line.find("\"result\":\"won\"") != std::string::npos;
        }
        ASSERT_GE(decided, 1);
        engine::SqliteStore store((data / "store.sqlite").string());
        EXPECT_NE(store.GetText("Profile.Info").value_or("").find("\"li\":" + std::to_string(won) + "}"),
                  std::string::npos)
            << store.GetText("Profile.Info").value_or("(none)") << " after " << won << " won";
        std::ifstream queue(data / "analytics-queue.jsonl");
        int events = 0;
        for (std::string line; std::getline(queue, line); ++events) EXPECT_EQ(line.back(), '}') << line;
        EXPECT_GE(events, 2 * decided);
        EXPECT_LE(events, 2 * decided + 1);
    }
}

TEST_F(ProgramTest, AWindowWithoutAnOpenGl33ContextSaysSoInOneLine) {
    // Mesa offers no context newer than the version it is told to pretend; other drivers know no such
    // setting. The log of a plain run names the driver.
    RunResult plain = RunBrittle("--offscreen --frames 1 --data-dir " + (dir / "data").string(), dir);
    // A plain run has to work first; otherwise the failure below could come from a machine with no
    // usable OpenGL at all.
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string driver;
    {
        // The line sought is the one Window::Create logs with the context's version and renderer.
        // The last match wins, and with no match the text stays empty and the test is skipped.
        std::ifstream log(dir / "data" / "brittle.log");
        for (std::string line; std::getline(log, line);)
            if (line.find("OpenGL ") != std::string::npos) driver = line;
    }
    if (driver.find("Mesa") == std::string::npos)
        GTEST_SKIP() << "MESA_GL_VERSION_OVERRIDE is Mesa's own setting, and this driver is not Mesa: "
                     << driver;

    // Whether the context is refused outright or arrives with version 3.0, which Window::Create
    // counts as 30 against the 33 needed, both messages start with the same words, so the check
    // below holds either way.
    RunResult r = RunBrittle("--offscreen --frames 1 --data-dir " + (dir / "data").string(), dir,
                             "MESA_GL_VERSION_OVERRIDE=3.0");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("brittle: no OpenGL 3.3 core context"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
