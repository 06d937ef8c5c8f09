/*
 * Sends queued event lines to a collector in batches through the HttpPost it is given, and reads
 * the settings that name that collector. The worker loops in Run: Poll has Prepare build a batch,
 * posts it and passes the answer to Answered, which takes delivered lines out of the queue or sets
 * a later try. Lines leave the queue only after a 2xx answer, so an answer lost on the way means
 * they are sent again. The post runs without mLock, which covers the language and the wake flags.
 * Stop sets the cut-off, wakes the worker and joins it.
 */
#include "platform/services/AnalyticsUpload.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Excerpt.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/services/Analytics.h"

namespace engine {

namespace {
// The host of an http(s) url, lower case, without port or user part; empty when there is none.
std::string UrlHost(std::string_view rest) {
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // Without this, "localhost:x@other/" would be cut at its first colon and pass for localhost.
    // An accepted "LocalHost:8080/in?x" ends as "localhost".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) return {};  // no user part
    if (!authority.empty() && authority.front() == '[') return {};  // no IPv6 literal
    authority = authority.substr(0, authority.find(':'));
    std::string host(authority);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return host;
}
}  // namespace

// Returns an empty text on success, otherwise the reason. Values gather in a local copy, so a
// refused text leaves the caller's settings as they were.
std::string ParseCollectorSettings(std::string_view text, CollectorSettings& settings) {
    std::string error;
    const JsonNode root = JsonNode::Parse(text, &error);
    if (!root) return "analytics.json: " + error;
    if (!root.IsObject()) return "analytics.json: not an object";
    for (const std::string& name : root.MemberNames())
        if (name != "url" && name != "batchSize")
            return "analytics.json: unknown member \"" + Excerpt(name) + "\" (url and batchSize are known)";
    if (!root.DuplicateNames().empty())
        return "analytics.json: member \"" + Excerpt(root.DuplicateNames().front()) + "\" given twice";
    CollectorSettings read;
    if (root.Has("url")) {
        if (!root["url"].IsString()) return "analytics.json: url is not a text";
        read.url = root["url"].AsString();
    }
    // An empty or absent url is valid: Prepare then never builds a batch.
    if (!read.url.empty()) {
        const bool https = read.url.rfind("https://", 0) == 0;
        const bool http = read.url.rfind("http://", 0) == 0;
        const std::string host = UrlHost(std::string_view(read.url).substr(https ? 8 : http ? 7 : 0));
        if (!https && !http) return "analytics.json: url \"" + Excerpt(read.url) + "\" is not an https url";
        if (host.empty() || read.url.find_first_of(" \t\r\n") != std::string::npos)
            return "analytics.json: url \"" + Excerpt(read.url) + "\" names no host";
        if (http && host != "127.0.0.1" && host != "localhost")
            return "analytics.json: url \"" + Excerpt(read.url) +
                   "\" is not https (plain http only to 127.0.0.1 or localhost)";
    }
    if (root.Has("batchSize")) {
        const std::optional<int64_t> n =
            root["batchSize"].IsNumber() ? root["batchSize"].AsWholeNumber() : std::nullopt;
        if (!n || *n < 1 || *n > 500) return "analytics.json: batchSize must be a whole number in 1..500";
        read.batchSize = int(*n);
    }
    settings = read;
    return {};
}

AnalyticsUploader::AnalyticsUploader(CollectorSettings collector, std::string version, EventQueue& queue,
                                     HttpPost post)
    : mCollector(std::move(collector)),
      mVersion(std::move(version)),
      mQueue(queue),
      mPost(std::move(post)),
      mJitter(std::random_device{}()) {}

AnalyticsUploader::~AnalyticsUploader() {
    // A thread still joinable when destroyed would terminate the program.
    Stop(std::chrono::milliseconds(0));
}

void AnalyticsUploader::SetLanguage(std::string language) {
    std::lock_guard lock(mLock);
    mLanguage = std::move(language);
}

void AnalyticsUploader::SetSending(bool sending) {
    mSending = sending;
    Notify();
}

void AnalyticsUploader::Notify() {
    {
        // The flag is set under the lock so that a call made while the worker is polling is not
        // lost: its next wait sees the flag and returns at once.
        std::lock_guard lock(mLock);
        mNotified = true;
    }
    mWake.notify_one();
}

AnalyticsUploader::Result AnalyticsUploader::Poll(Clock::time_point now, bool final) {
    std::optional<Batch> batch = Prepare(now, final);
    if (!batch) return Result::Nothing;
    return Answered(*batch, mPost(batch->request), now);
}

std::optional<AnalyticsUploader::Batch> AnalyticsUploader::Prepare(Clock::time_point now, bool final) {
    if (!mSending || mCollector.url.empty()) return std::nullopt;
    if (now < mNextTry) return std::nullopt;
    Batch batch;
    batch.lines = mQueue.Waiting(mCollector.batchSize);
    if (batch.lines.empty()) {
        // The gathering time starts afresh with the next line that turns up.
        mFirstSeen.reset();
        return std::nullopt;
    }
    if (!mFirstSeen) mFirstSeen = now;
    // A short batch waits until kGather has passed since a poll first saw lines; a full one, or a
    // final one, goes at once.
    if (int(batch.lines.size()) < mCollector.batchSize && now - *mFirstSeen < kGather && !final)
        return std::nullopt;

    HttpRequest& request = batch.request;
    request.url = mCollector.url;
    for (const std::string& l : batch.lines) request.body += l + '\n';
    // The count is kept with the batch, so Answered marks as reported just what this request told.
    // With 5 dropped and 3 reported the header says 2, and a failed post leaves those 2 to be told
    // again.
    batch.dropped = mQueue.Dropped();
    {
        std::lock_guard lock(mLock);
        request.headers.push_back("Brittle-Language: " + mLanguage);
    }
    request.headers.push_back("Brittle-Version: " + mVersion);
    request.headers.push_back("Brittle-Dropped: " + std::to_string(batch.dropped - mDroppedReported));
    request.timeout = mTimeout;
    if (mCutOffAt != INT64_MAX) {
        const auto left = std::chrono::nanoseconds(mCutOffAt - now.time_since_epoch().count());
        // Once stopping, a request gets only the time left, 300 ms for example. The floor is 1 ms
        // because CurlPost hands this to libcurl, where a total timeout of 0 means no limit.
        request.timeout = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(left),
                                     std::chrono::milliseconds(1), mTimeout);
    }
    // Ends a post that was already under way when Stop set the cut-off, since its timeout was
    // worked out before. It captures this, so the request must not outlive the uploader.
    request.cancelled = [this] { return Clock::now().time_since_epoch().count() > mCutOffAt; };
    return batch;
}

AnalyticsUploader::Result AnalyticsUploader::Answered(const Batch& batch, const HttpAnswer& answer,
                                                      Clock::time_point now) {
    if (answer.status >= 200 && answer.status < 300) {
        mQueue.Remove(batch.lines);
        mDroppedReported = batch.dropped;
        if (mFailures > 0) Log::Info("Analytics: the collector takes events again");
        mFailures = 0;
        mFirstSeen.reset();
        mNextTry = now;
        return Result::Delivered;
    }
    ++mFailures;
    // 5 s, 10 s, 20 s, ... up to 30 min, each within ±20%.
    const double base = std::min(double(kLastRetry.count()),
                                 double(kFirstRetry.count()) * std::pow(2.0, std::min(mFailures - 1, 30)));
    // The spread keeps clients that failed together from retrying together. A third failure has a
    // base of 20 s and waits 16 to 24 s; at the 30 min cap the outer min leaves 24 to 30 min.
    const double wait = std::min(double(kLastRetry.count()),
                                 base * std::uniform_real_distribution<double>(0.8, 1.2)(mJitter));
    mNextTry = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    const std::string why = answer.status ? "status " + std::to_string(answer.status) : answer.error;
    // Logs failures 1, 10, 20 and so on, so a long outage does not fill the log.
    if (mFailures == 1 || mFailures % 10 == 0)
        Log::Warning("Analytics: the collector did not take a batch of {} ({}); kept, next try in {:.0f} s",
                     batch.lines.size(), why, wait);
    return Result::Kept;
}

void AnalyticsUploader::Start() {
    if (mWorker.joinable()) return;
    mWorker = std::thread([this] { Run(); });
}

void AnalyticsUploader::Run() {
    for (;;) {
        {
            std::unique_lock lock(mLock);
            if (mStop) break;
        }
        const Clock::time_point now = Clock::now();
        const Result result = Poll(now);
        if (result == Result::Delivered) continue;  // more may wait
        std::unique_lock lock(mLock);
        // A second at most, so that a batch's gathering time is noticed without a new line.
        Clock::time_point wake = now + std::chrono::seconds(1);
        if (mNextTry > now) wake = std::min(wake, mNextTry);
        // The condition is tested before sleeping, so a Notify or Stop that came during the post
        // takes effect at once.
        mWake.wait_until(lock, wake, [this] { return mStop || mNotified; });
        mNotified = false;
        if (mStop) break;
    }
    // The program ends: what waits goes now, while the grace lasts.
    while (Clock::now().time_since_epoch().count() < mCutOffAt) {
        if (mFailures > 0 && Clock::now() < mNextTry) break;
        // Final skips the gathering time; the first result other than Delivered ends the loop, and
        // unsent lines stay in the queue.
        if (Poll(Clock::now(), true) != Result::Delivered) break;
    }
}

// Does nothing when no worker runs, so a second call is harmless. The caller must not hold a lock
// the queue needs: join waits for a worker that may be inside Waiting or Remove.
void AnalyticsUploader::Stop(std::chrono::milliseconds grace) {
    {
        std::lock_guard lock(mLock);
        if (!mWorker.joinable()) return;
        mCutOffAt = (Clock::now() + grace).time_since_epoch().count();
        mStop = true;
    }
    mWake.notify_one();
    mWorker.join();
}

}  // namespace engine
