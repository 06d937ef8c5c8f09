/*
 * Turns the argument list into an Options value or a one-line error. ParseOptions builds two
 * tables, one of bare switches and one of options that take a value; their functions write through
 * references straight into the result being built. One pass from left to right looks each argument
 * up and runs its function, so a repeated option keeps its last value. The pass stops at the first
 * bad argument with the earlier ones already stored, so a caller must look at the error before
 * using the options.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "platform/core/Excerpt.h"
#include "platform/json/Json.h"

namespace brittle {
namespace {

// The largest count an option takes: frames, levels (a run of 10^12 frames at 60 a second is 500 years).
constexpr int64_t kMaxCount = 1'000'000'000'000;
// The largest screen side in pixels.
constexpr double kMaxPixels = 16384;

// Both bounds are inclusive. A number out of range has already been written to out when this
// returns false, so callers parse into a local and copy it only on success.
bool ParseCount(const std::string& text, int64_t& out, int64_t min, int64_t max = kMaxCount) {
    return engine::ParseInt(text, out) && out >= min && out <= max;
}

// Numbers between separators, each finite and within [0, kMaxPixels].
bool ParseNumbers(const std::string& text, char separator, std::vector<double>& out, std::size_t count) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        // For the last field end is npos, and the huge count end - start is cut by substr to the
        // rest of the text.
        std::size_t end = text.find(separator, start);
        double v = 0;
        // The isfinite test is needed for NaN, which would pass both range comparisons because
        // each is false for it.
        if (!engine::ParseFloat(text.substr(start, end - start), v) || !std::isfinite(v) || v < 0 ||
            v > kMaxPixels)
            return false;
        out.push_back(v);
        if (end == std::string::npos) break;
        // After a trailing separator start equals the text's length, which find and substr still
        // accept: the last field is then empty and nothing throws.
        start = end + 1;
    }
    // Checked only once all fields are read, so "390x844x2" gives three numbers and is refused
    // where two are wanted.
    return out.size() == count;
}

}  // namespace

// Kept by hand: nothing ties this text to the tables in ParseOptions, so a new option has to be
// added in both places.
const char* UsageText() {
    return "usage: brittle [options]\n"
           "  --headless               no window, no GL, no audio device; fixed frame time\n"
           "  --offscreen              real GL rendering without a display\n"
           "  --frames N               quit after N frames\n"
           "  --data-dir DIR           where the store, the analytics queue and the log live\n"
           "  --content-dir DIR        where the game's content is (default: next to the program, or\n"
           "                           ../share/games/brittle from it when installed)\n"
           "  --seed N                 seed of the engine's random numbers\n"
           "  --screen WxH             pretend to be a phone of that size in pixels\n"
           "  --safe-area X,Y,W,H      pretend the phone's safe area is this rectangle in pixels\n"
           "  --input FILE             scripted input: lines 'FRAME tap X Y', 'FRAME down X Y',\n"
           "                           'FRAME up X Y', 'FRAME key NAME'\n"
           "  --screenshot FILE        write a PNG of frame N (--screenshot-frame N, default the last)\n"
           "  --screenshot-frame N\n"
           "  --autoplay               a bot plays; one JSON line per decided level (--levels N)\n"
           "  --levels N\n"
           "  --human                  with --autoplay: the bot plays as a person (sees, reacts, misses)\n"
           "  --language CODE          switch the language after start-up\n"
           "  --view OBJECT_ID         show one breakable object for content authors\n"
           "  --show-window NAME       open a window by name after start-up\n"
           "  --frame-times FILE       write each frame's length (ms) and whether a scene change covered it\n"
           "  --consent yes|no|ask     store the player's answer to the privacy question (whether play\n"
           "                           events may be sent) before the first scene, so it is not asked;\n"
           "                           ask: forget it and ask, even in a scripted run\n"
           "  --help                   this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;

    using Flag = std::function<void()>;
    using Value = std::function<bool(const std::string&)>;
    const std::map<std::string, Flag> flags = {
        {"--headless", [&] { o.headless = true; }}, {"--offscreen", [&] { o.offscreen = true; }},
        {"--autoplay", [&] { o.autoplay = true; }}, {"--human", [&] { o.human = true; }},
        {"--help", [&] { o.help = true; }},
    };
    // The captured reference is bound to the Options member itself, not to this lambda's
    // parameter, so it stays good after the lambda returns.
    auto text = [](std::string& field) {
        return Value([&field](const std::string& v) {
            field = v;
            return !v.empty();
        });
    };
    // min is captured by value because the parameter is gone by the time the returned function
    // runs.
    auto count = [](std::optional<int64_t>& field, int64_t min) {
        return Value([&field, min](const std::string& v) {
            int64_t n = 0;
            if (!ParseCount(v, n, min)) return false;
            field = n;
            return true;
        });
    };
    const std::map<std::string, Value> values = {
        {"--frames", count(o.frames, 1)},
        {"--data-dir", text(o.dataDir)},
        {"--content-dir", text(o.contentDir)},
        {"--seed",
         [&](const std::string& v) {
             int64_t n = 0;
             // A seed may use the whole non-negative int64_t range instead of stopping at
             // kMaxCount; with negatives refused, the cast below keeps the value.
             if (!ParseCount(v, n, 0, std::numeric_limits<int64_t>::max())) return false;
             o.seed = uint64_t(n);
             return true;
         }},
        {"--screen",
         [&](const std::string& v) {
             std::vector<double> n;
             // ParseNumbers lets zero and fractions through, so whole sides of at least 1 are
             // required here: "390x844" passes, "390.5x844" does not. Indexing n is valid because
             // a successful parse guarantees two elements.
             if (!ParseNumbers(v, 'x', n, 2) || n[0] < 1 || n[1] < 1 || n[0] != std::trunc(n[0]) ||
                 n[1] != std::trunc(n[1]))
                 return false;
             o.screen = std::pair(int(n[0]), int(n[1]));
             return true;
         }},
        {"--safe-area",
         [&](const std::string& v) {
             std::vector<double> n;
             // X and Y may be 0, but the area itself may not be empty. Whether it fits the screen
             // is checked later, once the screen's size is known.
             if (!ParseNumbers(v, ',', n, 4) || n[2] <= 0 || n[3] <= 0) return false;
             o.safeArea = ScreenRect{float(n[0]), float(n[1]), float(n[2]), float(n[3])};
             return true;
         }},
        {"--input", text(o.inputFile)},
        {"--screenshot", text(o.screenshotFile)},
        {"--screenshot-frame", count(o.screenshotFrame, 1)},
        {"--levels", count(o.levels, 1)},
        {"--language", text(o.language)},
        {"--view", text(o.viewObject)},
        {"--show-window", text(o.showWindow)},
        {"--frame-times", text(o.frameTimesFile)},
        {"--consent",
         [&](const std::string& v) {
             o.consent = v;
             return v == "yes" || v == "no" || v == "ask";
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // A switch written with a value, such as "--headless=1", skips this branch, is not in the
        // other table either, and ends as an unknown option.
        if (auto f = flags.find(name); f != flags.end() && !inlineValue) {
            f->second();
            continue;
        }
        auto v = values.find(name);
        if (v == values.end()) {
            result.error = "unknown option '" + engine::Excerpt(args[i]) + "' (try --help)";
            return result;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = "option " + name + " needs a value (try --help)";
                return result;
            }
            // Advancing i keeps the loop from reading the value as an option. The value is taken
            // whatever it looks like, even with leading dashes.
            value = args[++i];
        }
        if (!v->second(value)) {
            result.error =
                "option " + name + ": '" + engine::Excerpt(value) + "' is not a valid value (try --help)";
            return result;
        }
    }
    // Tested after the loop so that the order of the two switches does not matter.
    if (o.headless && o.offscreen) result.error = "--headless and --offscreen exclude each other";
    return result;
}

}  // namespace brittle
