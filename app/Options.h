#pragma once
// The program's command line. Every option the game and its tools rely on is parsed here, with no locale:
// numbers through from_chars. A bad option is reported in one line and the program exits with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brittle {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Options {
    bool headless = false;   // no window, no GL, no audio device; fixed frame time
    bool offscreen = false;  // real GL rendering without a display
    std::optional<int64_t> frames;
    std::string dataDir;     // empty: the per-user folder
    std::string contentDir;  // empty: "content" next to the executable
    std::optional<uint64_t> seed;
    std::optional<std::pair<int, int>> screen;  // pretend to be a phone of this size, in pixels
    std::optional<ScreenRect> safeArea;
    std::string inputFile;
    std::string screenshotFile;
    std::optional<int64_t> screenshotFrame;
    bool autoplay = false;
    bool human = false;  // with autoplay: the bot plays as a person would (what is seen, reaction, hand)
    std::optional<int64_t> levels;
    std::string language;
    std::string viewObject;      // content authors' viewer: show one object
    std::string showWindow;      // open a window by name after start-up
    std::string frameTimesFile;  // one line per frame: its length and whether the scene-change overlay was up
    std::string consent;  // "yes" / "no": the privacy answer, stored before the first scene; empty: ask
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is sound
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace brittle
