#pragma once
// The engine's log: every line goes to stderr and, once a data folder is known, to its log file.
// Tests can capture the lines to check that a warning was given. Debug lines (the phases of the start-up,
// with their times) go to the log file only, unless the stderr level is lowered to Debug; a capture does
// not see them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Appends every later line to this file (the data folder's brittle.log). An empty path closes it.
    static void SetFile(const std::string& path);
    // Lines below this level are not printed to stderr (they still reach the file and the capture).
    static void SetStderrLevel(LogLevel level);

    // A capture receives every line while it is installed; used by tests. Empty function removes it.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetCapture(Sink sink);
};

}  // namespace engine
