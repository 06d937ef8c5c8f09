/*
 * Sends each message to up to three places: stderr, a file and a capture callback. They share one
 * state guarded by a mutex, so lines from different threads do not mix and a sink cannot be
 * replaced halfway through a write.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    Log::Sink capture;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Audio and loader threads may log too, so the sinks are guarded.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel) {
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        std::fprintf(stderr, "brittle: %s: %.*s\n", LevelName(level), int(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", LevelName(level), int(message.size()), message.data());
        std::fflush(s.file);
    }
    // The callback runs with the mutex held, and std::mutex is not recursive, so a sink must not
    // log or change the log settings itself.
    if (s.capture && level != LogLevel::Debug) s.capture(level, message);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Appends to what the file already holds. An empty path, or one that cannot be opened, leaves
    // file output off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void Log::SetCapture(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(sink);
}

}  // namespace engine
