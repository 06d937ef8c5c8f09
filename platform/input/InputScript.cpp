/*
 * Turns script text into a list of actions, or into one error message and no actions. The text is
 * cut into lines and each line into words, from which one action is checked and filled in. The
 * pointer's downs and ups are checked together only after the last line, because lines may stand
 * out of frame order. The first error found ends the parse. Loading a file only fetches its bytes
 * and hands them to the same parser.
 */
#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"

namespace engine {
namespace {

// The words are views into line, so they last only as long as its text; blanks at either end add
// no empty word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A coordinate: plain decimal, finite, not negative.
bool ParseCoordinate(std::string_view word, float& out) {
    // Signs and exponents stop here, so "-5" and "1e3" are refused; "1.2.3" gets through and is
    // left to ParseFloat.
    for (char c : word)
        if (!(c >= '0' && c <= '9') && c != '.') return false;
    double v = 0;
    if (!ParseFloat(word, v) || !std::isfinite(v) || v < 0 || v > 1e7) return false;
    out = float(v);
    return true;
}

// Anything but the three pointer actions falls through to the key text, so ParseLine calls this
// only once the action is known to be valid.
const char* Usage(std::string_view action) {
    if (action == "tap") return "expected 'FRAME tap X Y'";
    if (action == "down") return "expected 'FRAME down X Y'";
    if (action == "up") return "expected 'FRAME up X Y'";
    return "expected 'FRAME key NAME'";
}

// Reads one line that is not blank and not a comment; an empty result is success.
std::string ParseLine(std::string_view text, int lineNumber, InputAction& out) {
    std::vector<std::string_view> w = Words(text);
    out.line = lineNumber;
    if (w.size() < 2) return "expected 'FRAME ACTION ...' (actions: tap, down, up, key)";
    const std::string_view action = w[1];
    if (action == "tap")
        out.kind = InputAction::Kind::Tap;
    else if (action == "down")
        out.kind = InputAction::Kind::Down;
    else if (action == "up")
        out.kind = InputAction::Kind::Up;
    else if (action == "key")
        out.kind = InputAction::Kind::Key;
    else
        return fmt::format("unknown action '{}' (expected tap, down, up or key)", action);

    int64_t frame = 0;
    // A sign fails this test, so "-1" is reported as not a frame number, while "0" goes on to the
    // message about counting from 1.
    bool digits = std::all_of(w[0].begin(), w[0].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || !ParseInt(w[0], frame))
        return fmt::format("{}: '{}' is not a frame number", Usage(action), w[0]);
    if (frame < 1) return fmt::format("{}: frames count from 1, not {}", Usage(action), w[0]);
    out.frame = frame;

    if (out.kind == InputAction::Kind::Key) {
        if (w.size() != 3) return Usage(action);
        std::optional<Key> key = KeyFromName(w[2]);
        if (!key) return fmt::format("unknown key '{}'", w[2]);
        out.key = *key;
        return {};
    }
    if (w.size() != 4) return Usage(action);
    if (!ParseCoordinate(w[2], out.position.x))
        return fmt::format("{}: '{}' is not a pixel position (a decimal number, not negative)", Usage(action),
                           w[2]);
    if (!ParseCoordinate(w[3], out.position.y))
        return fmt::format("{}: '{}' is not a pixel position (a decimal number, not negative)", Usage(action),
                           w[3]);
    return {};
}

// The pointer is one finger: it cannot go down twice or up without being down. Checked on the timeline of
// the script (a tap's release comes first in the frame after it, before that frame's own lines).
std::string CheckPointer(const std::vector<InputAction>& actions, std::string_view fileName) {
    struct Step {
        int64_t frame;
        int order;  // 0: a tap's release, 1: a line of the frame
        int line;
        bool down;
        bool implied;
    };
    std::vector<Step> steps;
    for (const InputAction& a : actions) {
        switch (a.kind) {
            case InputAction::Kind::Tap:
                steps.push_back({a.frame, 1, a.line, true, false});
                steps.push_back({a.frame + 1, 0, a.line, false, true});
                break;
            case InputAction::Kind::Down:
                steps.push_back({a.frame, 1, a.line, true, false});
                break;
            case InputAction::Kind::Up:
                steps.push_back({a.frame, 1, a.line, false, false});
                break;
            case InputAction::Kind::Key:
                break;
        }
    }
    // Taps at frames 5 and 6 sort as down (5, 1), up (6, 0), down (6, 1) and pass; two taps at
    // frame 5 put two downs in a row and are refused. The sort must be stable: steps equal in
    // frame and order keep their line order, which decides whether a down and an up in one frame
    // are valid.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    bool down = false;
    int downLine = 0;
    for (const Step& s : steps) {
        if (s.down && down)
            return fmt::format(
                "{}: line {}: the pointer goes down at frame {} but is already down there (since line {})",
                fileName, s.line, s.frame, downLine);
        // A tap and an explicit up in one frame leave the pointer up before the tap's own release
        // comes; that release is let through.
        if (!s.down && !down && !s.implied)
            return fmt::format("{}: line {}: 'up' at frame {} but the pointer is not down then", fileName,
                               s.line, s.frame);
        down = s.down;
        // Also set by an up, but read only while down is true, when the latest step was a down.
        downLine = s.line;
    }
    return {};
}

}  // namespace

InputScript ParseInputScript(std::string_view text, std::string_view fileName) {
    InputScript script;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        // Words splits only at spaces and tabs, so the '\r' of a Windows line ending would stick
        // to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] != '#') {
            InputAction action;
            std::string error = ParseLine(line, lineNumber, action);
            if (!error.empty()) {
                script.actions.clear();
                script.error = fmt::format("{}: line {}: {}", fileName, lineNumber, error);
                return script;
            }
            script.actions.push_back(action);
        }
        // npos + 1 wraps to 0, so without this exit the scan would start over at the top of the
        // text.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    script.error = CheckPointer(script.actions, fileName);
    if (!script.error.empty()) script.actions.clear();
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // Some systems let a directory be opened as a stream, which would then read as an empty script
    // instead of an error.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        InputScript script;
        script.error = fmt::format("{}: cannot be read (no such file, or no permission)", path);
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), path);
}

}  // namespace engine
