/*
 * Turns game events into JSON lines and appends them to a queue file, and holds the process-wide
 * analytics client. Both event methods build a line and pass it to Append, which writes it
 * together with the lines left over from failed attempts. Those lines stay in mUnwritten until a
 * write, flush and close have all succeeded.
 */
#include "platform/services/Analytics.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace engine {

QueueFileAnalytics::QueueFileAnalytics(std::string dataDir, Clock clock)
    : mDir(std::move(dataDir)), mClock(std::move(clock)) {
    mPath = (std::filesystem::path(mDir) / kFileName).string();
    if (!mClock) mClock = [] { return std::chrono::system_clock::now(); };
}

std::string QueueFileAnalytics::Timestamp() const {
    using namespace std::chrono;
    const auto now = mClock();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Division rounds toward zero, so times before 1970 need a step down: ms = -1 gives second -1
    // and millisecond 999, which prints as 23:59:59.999 on the last day of 1969.
    std::time_t seconds = std::time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = int((ms % 1000 + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void QueueFileAnalytics::GameStarted(std::string_view levelText) {
    std::string line = "{\"event\":\"game_started\",\"level\":";
    json::AppendQuoted(line, levelText);
    line += ",\"time\":\"" + Timestamp() + "\"}";
    Append(std::move(line));
}

void QueueFileAnalytics::GameFinished(std::string_view levelText, bool won, int64_t score) {
    std::string line = "{\"event\":\"game_finished\",\"level\":";
    json::AppendQuoted(line, levelText);
    line += won ? ",\"won\":true,\"score\":" : ",\"won\":false,\"score\":";
    json::AppendInt(line, score);
    line += ",\"time\":\"" + Timestamp() + "\"}";
    Append(std::move(line));
}

void QueueFileAnalytics::Append(std::string line) {
    mUnwritten.push_back(std::move(line));
    std::string text;
    for (const std::string& l : mUnwritten) text += l + '\n';

    std::error_code ec;
    std::filesystem::create_directories(mDir, ec);
    // Append mode puts writes at the end wherever the position is, and the plus allows the last
    // byte to be read first.
    std::FILE* f = std::fopen(mPath.c_str(), "a+b");
    bool ok = f != nullptr;
    if (ok && !mChecked) {
        // An earlier run killed in the middle of a line leaves it without its end; the uploader skips a bad
        // line, but it must not swallow the first line of this run.
        if (std::fseek(f, -1, SEEK_END) == 0) {
            // On an empty file the seek back by one byte fails, so no newline is put before the
            // very first line.
            if (std::fgetc(f) != '\n') text.insert(text.begin(), '\n');
        }
        // C requires a repositioning between reading and writing on the same stream.
        std::fseek(f, 0, SEEK_END);
    }
    ok = ok && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) {
        // Set after a successful write, so a failed attempt repeats the check of the file's end
        // next time.
        mChecked = true;
        mFailing = false;
        mUnwritten.clear();
    } else if (!mFailing) {
        mFailing = true;
        Log::Warning("Analytics: cannot write {}; events are kept until it can be written", mPath);
    }
}

namespace {
std::unique_ptr<Analytics>& Installed() {
    static std::unique_ptr<Analytics> analytics = std::make_unique<RecordingAnalytics>();
    return analytics;
}
}  // namespace

Analytics& InstalledAnalytics() {
    return *Installed();
}

// References taken earlier from InstalledAnalytics() dangle after this call.
void SetAnalytics(std::unique_ptr<Analytics> analytics) {
    Installed() = analytics ? std::move(analytics) : std::make_unique<RecordingAnalytics>();
}

}  // namespace engine
