/*
 * Turns game events into JSON lines, appends them to a bounded queue file, and holds the process's
 * installed analytics client. Each event joins the end of an in-memory list, and the whole list is
 * then written as one text, so lines that failed earlier go out first and order is kept. The list
 * is emptied only after a full write and a successful close. Before a write, the file is shortened
 * if the new text would push it past its bound.
 */
#include "platform/services/Analytics.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    // Integer division truncates toward zero, so times before 1970 need a step down: ms = -1 gives
    // second -1 with 999 ms, not second 0 with -1 ms.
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

QueueFileAnalytics::~QueueFileAnalytics() {
    Flush();
    if (!mUnwritten.empty())
        Log::Warning("Analytics: {} event(s) could not be written to {}", mUnwritten.size(), mPath);
}

void QueueFileAnalytics::Append(std::string line) {
    if (mUnwritten.size() >= kMaxUnwritten) {
        // Memory is bounded too: the oldest waiting event goes.
        mUnwritten.erase(mUnwritten.begin());
        ++mDropped;
    }
    mUnwritten.push_back(std::move(line));
    WriteWaiting();
}

void QueueFileAnalytics::Flush() {
    if (!mUnwritten.empty()) WriteWaiting();
}

bool QueueFileAnalytics::WriteWaiting() {
    std::string text;
    for (const std::string& l : mUnwritten) text += l + '\n';

    std::error_code ec;
    std::filesystem::create_directories(mDir, ec);
    // Trimming must come before the open, because it may replace the file through a rename; a
    // descriptor opened earlier would go on appending to the old file.
    bool ok = DropOldest(text.size());
    const int fd = ok ? ::open(mPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    ok = fd >= 0;
    struct stat info {};
    // The size taken here is the point a failed write is cut back to, which only makes sense for a
    // regular file; a pipe or device at this path counts as a failure.
    ok = ok && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const off_t before = ok ? info.st_size : 0;
    if (ok && !mChecked && before > 0) {
        // An earlier run killed in the middle of a line leaves it without its end; the uploader skips a bad
        // line, but it must not swallow the first line of this run.
        char last = '\n';
        if (::pread(fd, &last, 1, before - 1) == 1 && last != '\n') text.insert(text.begin(), '\n');
    }
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // An interrupted call wrote nothing and is simply retried; a short write goes on from the
        // first byte not yet written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += std::size_t(n);
    }
    // A write cut short is taken back: the file keeps only whole lines, and the lines wait in memory.
    if (!ok && fd >= 0 && written > 0 && ::ftruncate(fd, before) != 0) {
        Log::Warning("Analytics: {} could not be cut back to its last whole line", mPath);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) {
        mChecked = true;
        if (mFailing) Log::Info("Analytics: {} can be written again; the waiting events are in it", mPath);
        mFailing = false;
        mUnwritten.clear();
    } else if (!mFailing) {
        mFailing = true;
        Log::Warning("Analytics: cannot write {}; events are kept until it can be written", mPath);
    }
    return ok;
}

bool QueueFileAnalytics::DropOldest(std::size_t incoming) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(mPath, ec);
    // When the size cannot be read, as before the first event creates the file, nothing is trimmed
    // and the open that follows decides.
    if (ec || size + incoming <= kMaxQueueBytes) return true;
    std::ifstream in(mPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Keep the newest whole lines that fit in three quarters of the bound, with room for what comes.
    const std::size_t keep = kMaxQueueBytes * 3 / 4 > incoming ? kMaxQueueBytes * 3 / 4 - incoming : 0;
    std::size_t from = text.size() > keep ? text.size() - keep : 0;
    if (from > 0) {
        // Starting one byte before the cut keeps a line that begins exactly there: for "aa\nbb\n"
        // with keep 3, from is 3, the newline at 2 is found and from stays 3. If no newline
        // follows, all the old text goes.
        const std::size_t lineStart = text.find('\n', from - 1);
        from = lineStart == std::string::npos ? text.size() : lineStart + 1;
    }
    const int64_t lines = std::count(text.begin(), text.begin() + std::ptrdiff_t(from), '\n');
    // The shortened queue replaces the file in one rename, so a kill leaves the old one or the new one.
    const std::string temporary = mPath + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool ok = out != nullptr;
    ok = ok && std::fwrite(text.data() + from, 1, text.size() - from, out) == text.size() - from;
    if (out && std::fclose(out) != 0) ok = false;
    // The rename waits for a successful close, since buffered bytes can still fail to reach the
    // file at that point.
    if (ok) std::filesystem::rename(temporary, mPath, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        // False makes the caller skip the open, so the file does not grow past its bound and the
        // new lines wait in memory.
        return false;
    }
    mDropped += lines;
    Log::Warning("Analytics: the queue {} is full ({} KiB); dropped its {} oldest event(s), {} in this run",
                 mPath, kMaxQueueBytes / 1024, lines, mDropped);
    return true;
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

void SetAnalytics(std::unique_ptr<Analytics> analytics) {
    // Null is replaced by a recording client, so the installed pointer can be dereferenced without
    // a check. The previous client is destroyed here, which gives a queue file its last flush and
    // leaves references from InstalledAnalytics() dangling.
    Installed() = analytics ? std::move(analytics) : std::make_unique<RecordingAnalytics>();
}

}  // namespace engine
