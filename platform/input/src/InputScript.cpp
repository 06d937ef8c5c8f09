/*
 * Turns script text into actions in two passes: each line is read by itself, then the pointer's
 * downs and ups are checked across the whole script. The first error stops the work and clears the
 * actions, so a script with an error never runs in part. Loading from a file adds checks on its
 * kind and size, then hands the text to the same parser.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Excerpt.h"
#include "platform/json/Json.h"

namespace engine {
namespace {

// A file name is shown whole unless it is absurdly long.
constexpr std::size_t kShownPathChars = 512;

// The words are views into the line and live only as long as its text. Runs of blanks count as one
// gap, and blanks at either end give no empty word.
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
    // Checked before parsing, to refuse signs, exponents and words such as "inf" or "1e5" that a
    // float parser might take.
    for (char c : word)
        if (!(c >= '0' && c <= '9') && c != '.') return false;
    double v = 0;
    if (!ParseFloat(word, v) || !std::isfinite(v) || v < 0 || v > 1e7) return false;
    out = float(v);
    return true;
}

// Called only once the action is known to be one of the four, so the last return stands for "key".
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
    // The code below reads the first two words without further checks.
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
        return fmt::format("unknown action '{}' (expected tap, down, up or key)", Excerpt(action));

    int64_t frame = 0;
    // Digits only, so "+5" and "-1" are reported as not being a number, and 0 is the one value
    // left for the test against 1.
    bool digits = std::all_of(w[0].begin(), w[0].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || !ParseInt(w[0], frame))
        return fmt::format("{}: '{}' is not a frame number", Usage(action), Excerpt(w[0]));
    // This bound also keeps the frame + 1 of a tap's release from overflowing.
    if (frame > kMaxFrame)
        return fmt::format("{}: frames count from 1 to {}, not {}", Usage(action), kMaxFrame, Excerpt(w[0]));
    if (frame < 1) return fmt::format("{}: frames count from 1, not {}", Usage(action), Excerpt(w[0]));
    out.frame = frame;

    if (out.kind == InputAction::Kind::Key) {
        // The count must match exactly, so an extra word, as in "5 key A B", is an error and not
        // ignored.
        if (w.size() != 3) return Usage(action);
        std::optional<Key> key = KeyFromName(w[2]);
        if (!key) return fmt::format("unknown key '{}'", Excerpt(w[2]));
        out.key = *key;
        return {};
    }
    if (w.size() != 4) return Usage(action);
    if (!ParseCoordinate(w[2], out.position.x))
        return fmt::format("{}: '{}' is not a pixel position (a decimal number, not negative)", Usage(action),
                           Excerpt(w[2]));
    if (!ParseCoordinate(w[3], out.position.y))
        return fmt::format("{}: '{}' is not a pixel position (a decimal number, not negative)", Usage(action),
                           Excerpt(w[3]));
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
    // The stable sort keeps line order within a frame. Taps at 5 and 6 give down 5, release 6,
    // down 6, which is valid because the release sorts first; by line order alone, the second down
    // could meet a pointer still down.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    bool down = false;
    int downLine = 0;
    for (const Step& s : steps) {
        if (s.down && down)
            return fmt::format(
                "{}: line {}: the pointer goes down at frame {} but is already down there (since line {})",
                Excerpt(fileName, kShownPathChars), s.line, s.frame, downLine);
        // A tap's own release may find the pointer already up: "5 tap" followed by "5 up" leaves
        // the release at 6 with nothing to do, and that is accepted.
        if (!s.down && !down && !s.implied)
            return fmt::format("{}: line {}: 'up' at frame {} but the pointer is not down then",
                               Excerpt(fileName, kShownPathChars), s.line, s.frame);
        down = s.down;
        // Also set on an up, which is harmless: it is read only while the pointer is down, when
        // the last step was a down.
        downLine = s.line;
    }
    return {};
}

}  // namespace

// Text that ends in a newline yields one more, empty line, which is skipped like any blank one.
InputScript ParseInputScript(std::string_view text, std::string_view fileName) {
    InputScript script;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        // Measured before the '\r' is cut, so that byte counts towards the limit.
        if (line.size() > kMaxLineBytes) {
            script.actions.clear();
            script.error = fmt::format("{}: line {}: longer than {} bytes",
                                       Excerpt(fileName, kShownPathChars), lineNumber, kMaxLineBytes);
            return script;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        // A comment may be indented, since the first character that is not a blank decides.
        if (first != std::string_view::npos && line[first] != '#') {
            InputAction action;
            std::string error = ParseLine(line, lineNumber, action);
            if (!error.empty()) {
                script.actions.clear();
                script.error =
                    fmt::format("{}: line {}: {}", Excerpt(fileName, kShownPathChars), lineNumber, error);
                return script;
            }
            script.actions.push_back(action);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Runs only when every line could be read, so a bad line is reported ahead of a pointer
    // mistake, even one on an earlier line.
    script.error = CheckPointer(script.actions, fileName);
    if (!script.error.empty()) script.actions.clear();
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    InputScript script;
    const std::string shown = Excerpt(path, kShownPathChars);
    // Opened without waiting (a pipe with no writer would block), then checked on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        script.error = fmt::format("{}: cannot be read ({})", shown, std::strerror(errno));
        return script;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        script.error = fmt::format("{}: cannot be read (not a regular file; a script is a text file)", shown);
        return script;
    }
    if (std::size_t(st.st_size) > kMaxScriptBytes) {
        ::close(fd);
        script.error = fmt::format("{}: cannot be read (larger than {} bytes)", shown, kMaxScriptBytes);
        return script;
    }
    // Read to its end, but never past the bound (the file may grow while it is read).
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before any data arrived, so the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            script.error = fmt::format("{}: cannot be read ({})", shown, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        // Tested before appending, so the text never grows past the bound; exactly kMaxScriptBytes
        // is still allowed.
        if (text.size() + std::size_t(n) > kMaxScriptBytes) {
            script.error = fmt::format("{}: cannot be read (larger than {} bytes)", shown, kMaxScriptBytes);
            break;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    // What was read before a failure is dropped, since a script cut short could still parse.
    if (!script.error.empty()) return script;
    return ParseInputScript(text, path);
}

}  // namespace engine
