#pragma once
// Sending the analytics queue to the publisher's collector, once the player has agreed.
//
// The collector is named by the content (the "analytics" resource, analytics.json):
//   {"url": "https://collector.example.com/brittle/events", "batchSize": 50}
// An empty url keeps the queue and sends nothing (the shipped content). The url must be https, except to
// 127.0.0.1 or localhost (a collector on the same machine, for tests); batchSize is 1..500.
//
// A batch is one POST of the oldest queued lines (up to batchSize of them, or what waits once the first of
// them has waited kGather), as JSON lines, gzip-compressed (Content-Encoding: gzip, Content-Type:
// application/x-ndjson), with three headers of its own: Brittle-Language (the game's language),
// Brittle-Version (the game's version) and Brittle-Dropped (events dropped from a full queue since the last
// delivered batch). Nothing else about the player or the device is sent. A 2xx answer takes the batch out
// of the queue; anything else (another status, no answer within kTimeout, no network) keeps it and tries
// again after a back-off that doubles from kFirstRetry up to kLastRetry, each wait drawn within ±20% so that
// many games do not come back at once. The queue file stays the truth: a kill while a batch is out leaves
// its lines queued, and they are sent again (the collector drops an event it already has by its id).
//
// The worker thread (Start) does the sending; the frame loop only writes lines into the queue. Poll is the
// same step with the clock in the caller's hands (tests).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class EventQueue;

struct CollectorSettings {
    std::string url;  // empty: nothing is sent
    int batchSize = 50;
};

// Reads analytics.json; on a fault returns one line naming it (and leaves settings as they were).
std::string ParseCollectorSettings(std::string_view text, CollectorSettings& settings);

struct HttpRequest {
    std::string url;
    std::string body;                  // sent gzip-compressed
    std::vector<std::string> headers;  // "Name: value"
    std::chrono::milliseconds timeout{10000};
    std::function<bool()> cancelled;  // asked now and then while the request is out; true ends it
};
struct HttpAnswer {
    long status = 0;    // 0: no answer (no connection, a time-out, a refused certificate, cancelled)
    std::string error;  // why, when there is no answer
};
using HttpPost = std::function<HttpAnswer(const HttpRequest&)>;

// The desktop sender: libcurl, TLS verified against the system's certificates, no redirect followed.
// Nothing in the browser build (it sends with the page's fetch).
HttpAnswer CurlPost(const HttpRequest& request);
// gzip of text (the desktop sender's body; tests compare with it).
std::string Gzip(std::string_view text);
std::string Gunzip(std::string_view data);  // empty when data is not gzip

class AnalyticsUploader {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kGather{30};
    static constexpr std::chrono::milliseconds kTimeout{10000};
    static constexpr std::chrono::seconds kFirstRetry{5};
    static constexpr std::chrono::seconds kLastRetry{30 * 60};
    static constexpr std::chrono::milliseconds kExitGrace{3000};

    enum class Result { Nothing, Delivered, Kept };

    AnalyticsUploader(CollectorSettings collector, std::string version, EventQueue& queue, HttpPost post);
    ~AnalyticsUploader();  // Stop(0)
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void SetLanguage(std::string language);
    // Whether the player agreed; nothing is sent before.
    void SetSending(bool sending);
    // New lines are in the queue.
    void Notify();

    // A batch taken from the queue (still in it until it is answered).
    struct Batch {
        std::vector<std::string> lines;
        HttpRequest request;  // url, body (not compressed yet), headers, time-out
        int64_t dropped = 0;  // the queue's count of dropped events when it was taken
    };

    // One step at now: sends one batch when one is due. final: what waits goes now (the program ends).
    Result Poll(Clock::time_point now, bool final = false);
    // Poll in two halves, for a sender that answers later (the browser's fetch): the batch due at now, if
    // any; then its answer, which takes it out of the queue or schedules the next try.
    std::optional<Batch> Prepare(Clock::time_point now, bool final = false);
    Result Answered(const Batch& batch, const HttpAnswer& answer, Clock::time_point now);
    // Whether the player agreed and a collector is named: what a page about to be hidden may beacon.
    bool sending() const { return mSending && !mCollector.url.empty(); }
    const CollectorSettings& collector() const { return mCollector; }
    // When the next try may be made after a failure (now's past after a delivery).
    Clock::time_point nextTry() const { return mNextTry; }
    int failures() const { return mFailures; }

    // How long a batch may take (kTimeout; tests shorten it).
    void SetTimeout(std::chrono::milliseconds timeout) { mTimeout = timeout; }

    void Start();
    // Ends the worker: what waits goes in batches for at most grace (a batch out then is cut off at its
    // end), then the rest stays queued. Safe to call twice.
    void Stop(std::chrono::milliseconds grace);

private:
    void Run();

    const CollectorSettings mCollector;
    const std::string mVersion;
    EventQueue& mQueue;
    const HttpPost mPost;

    std::mutex mLock;  // the fields below it
    std::condition_variable mWake;
    std::string mLanguage;
    bool mStop = false;
    bool mNotified = false;
    std::atomic<bool> mSending = false;
    std::atomic<int64_t> mCutOffAt = INT64_MAX;  // steady ns; a request out past it is ended
    std::thread mWorker;

    // Poll's own (one thread at a time).
    Clock::time_point mNextTry{};
    std::optional<Clock::time_point> mFirstSeen;
    int mFailures = 0;
    std::chrono::milliseconds mTimeout = kTimeout;
    int64_t mDroppedReported = 0;
    std::mt19937_64 mJitter;
};

}  // namespace engine
