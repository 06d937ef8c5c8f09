#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/services/AnalyticsUpload.h"

namespace engine {

std::string RandomEventId() {
    // The system's source, asked afresh for each id: no state to share between threads or runs.
    std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", uint32_t(source()));
    return id;
}

QueueFileAnalytics::QueueFileAnalytics(std::string dataDir, Clock clock, Ids ids)
    : mDir(std::move(dataDir)), mClock(std::move(clock)), mIds(std::move(ids)) {
    mPath = (std::filesystem::path(mDir) / kFileName).string();
    if (!mClock) mClock = [] { return std::chrono::system_clock::now(); };
    if (!mIds) mIds = RandomEventId;
}

std::string QueueFileAnalytics::Timestamp() const {
    using namespace std::chrono;
    const auto now = mClock();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = std::time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = int((ms % 1000 + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void QueueFileAnalytics::GameStarted(std::string_view levelText) {
    if (mConsent == Consent::Refused) return;
    std::string line = "{\"id\":\"" + mIds() + "\",\"event\":\"game_started\",\"level\":";
    json::AppendQuoted(line, levelText);
    line += ",\"time\":\"" + Timestamp() + "\"}";
    Append(std::move(line));
}

void QueueFileAnalytics::GameFinished(std::string_view levelText, bool won, int64_t score) {
    if (mConsent == Consent::Refused) return;
    std::string line = "{\"id\":\"" + mIds() + "\",\"event\":\"game_finished\",\"level\":";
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
    // The uploader's last batch, then its worker ends (before the lock and the file it uses go).
    if (mUploader) mUploader->Stop(AnalyticsUploader::kExitGrace);
    mUploader.reset();
}

void QueueFileAnalytics::SetUploader(std::unique_ptr<AnalyticsUploader> uploader) {
    if (mUploader) mUploader->Stop(std::chrono::milliseconds(0));
    mUploader = std::move(uploader);
    if (mUploader) mUploader->SetSending(mConsent == Consent::Given);
}

void QueueFileAnalytics::SetConsent(Consent consent) {
    Analytics::SetConsent(consent);
    if (mUploader) mUploader->SetSending(consent == Consent::Given);
    if (consent != Consent::Refused) return;
    // A refusal takes back what was queued, from the file and from memory. The file is emptied, not removed:
    // the browser's copy of the data folder may be reading it at this moment.
    mUnwritten.clear();
    std::lock_guard lock(mFileLock);
    std::error_code ec;
    if (!std::filesystem::exists(mPath, ec)) return;
    std::filesystem::resize_file(mPath, 0, ec);
    if (ec) Log::Warning("Analytics: the queue {} could not be emptied: {}", mPath, ec.message());
}

std::string QueueFileAnalytics::ReadAll() const {
    std::ifstream in(mPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {
// A whole event line: what the writer wrote in one piece (a kill can cut off the end of the last one).
bool WholeLine(std::string_view line) {
    return line.size() >= 2 && line.front() == '{' && line.back() == '}';
}
}  // namespace

std::vector<std::string> QueueFileAnalytics::Waiting(int max) {
    std::lock_guard lock(mFileLock);
    const std::string text = ReadAll();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (int(lines.size()) < max && at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // still being written, or cut short: not whole yet
        std::string_view line(text.data() + at, end - at);
        if (WholeLine(line)) lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

void QueueFileAnalytics::Remove(const std::vector<std::string>& lines) {
    std::unordered_map<std::string_view, int> sent;
    for (const std::string& l : lines) ++sent[l];
    std::lock_guard lock(mFileLock);
    const std::string text = ReadAll();
    std::string kept;
    kept.reserve(text.size());
    std::size_t at = 0, lastSent = 0;
    // Lines cut short before the last line sent go too: they can never be sent.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        spans.emplace_back(at, end);
        at = end + 1;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::string_view line(text.data() + spans[i].first, spans[i].second - spans[i].first);
        if (auto s = sent.find(line); s != sent.end() && s->second > 0) lastSent = i + 1;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::string_view line(text.data() + spans[i].first, spans[i].second - spans[i].first);
        auto s = sent.find(line);
        if (s != sent.end() && s->second > 0) {
            --s->second;
            continue;
        }
        if (i < lastSent && !WholeLine(line)) continue;
        kept += line;
        if (spans[i].second < text.size()) kept += '\n';
    }
    if (kept.size() != text.size() && !Replace(kept))
        Log::Warning("Analytics: the sent events could not be taken out of {}; they are sent again later",
                     mPath);
}

int64_t QueueFileAnalytics::Dropped() {
    return mDropped.load();
}

bool QueueFileAnalytics::Replace(std::string_view text) {
    // The new queue replaces the file in one rename, so a kill leaves the old one or the new one.
    std::error_code ec;
    const std::string temporary = mPath + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool ok = out != nullptr;
    ok = ok && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = ok && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    if (out && std::fclose(out) != 0) ok = false;
    if (ok) std::filesystem::rename(temporary, mPath, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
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
    const bool ok = [this] {
        std::lock_guard lock(mFileLock);
        return WriteWaitingLocked();
    }();
    if (ok && mUploader) mUploader->Notify();
    return ok;
}

bool QueueFileAnalytics::WriteWaitingLocked() {
    std::string text;
    for (const std::string& l : mUnwritten) text += l + '\n';

    std::error_code ec;
    std::filesystem::create_directories(mDir, ec);
    bool ok = DropOldest(text.size());
    const int fd = ok ? ::open(mPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    ok = fd >= 0;
    struct stat info {};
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
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += std::size_t(n);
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
    if (ec || size + incoming <= kMaxQueueBytes) return true;
    const std::string text = ReadAll();
    // Keep the newest whole lines that fit in three quarters of the bound, with room for what comes.
    const std::size_t keep = kMaxQueueBytes * 3 / 4 > incoming ? kMaxQueueBytes * 3 / 4 - incoming : 0;
    std::size_t from = text.size() > keep ? text.size() - keep : 0;
    if (from > 0) {
        const std::size_t lineStart = text.find('\n', from - 1);
        from = lineStart == std::string::npos ? text.size() : lineStart + 1;
    }
    const int64_t lines = std::count(text.begin(), text.begin() + std::ptrdiff_t(from), '\n');
    if (!Replace(std::string_view(text).substr(from))) return false;
    mDropped += lines;
    Log::Warning("Analytics: the queue {} is full ({} KiB); dropped its {} oldest event(s), {} in this run",
                 mPath, kMaxQueueBytes / 1024, lines, mDropped.load());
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
    Installed() = analytics ? std::move(analytics) : std::make_unique<RecordingAnalytics>();
}

}  // namespace engine
