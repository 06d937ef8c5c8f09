#pragma once
// The publisher's analytics: the game reports when a level starts and how it ends. Events are queued in
// the data folder for an uploader, one compact JSON line each, so none is lost when the game is offline
// or killed:
//   {"id":"5f0c…(32 hex digits)","event":"game_started","level":"12","time":"2024-05-01T09:30:12.345Z"}
//   {"id":"…","event":"game_finished","level":"12","won":true,"score":350,"time":"2024-05-01T09:31:02.001Z"}
// The id is random (128 bits, from the system's random source, not the game's seeded one), so a collector
// drops an event it got twice. The level is the game's own text for it (the level number). The events go
// through the main thread only; the uploader (AnalyticsUpload.h) reads and shortens the queue from its
// worker through the EventQueue side, under the queue's own lock.
//
// The player's consent decides what happens to them: Unknown, events are queued and never sent; Given, the
// uploader sends them; Refused, the queue is emptied and nothing is queued from then on.
//
// The game reaches the installed client through engine::InstalledAnalytics(); the app installs the queue
// file in its data folder, tests a recording client. With nothing installed the events are recorded in
// memory only, so a run that must leave nothing behind (a unit test) writes no file.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsUploader;

enum class Consent { Unknown, Given, Refused };

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void GameStarted(std::string_view levelText) = 0;
    virtual void GameFinished(std::string_view levelText, bool won, int64_t score) = 0;
    // Writes what could not be written yet; the program calls it as it ends. Cheap when nothing waits.
    virtual void Flush() {}
    virtual void SetConsent(Consent consent) { mConsent = consent; }
    Consent consent() const { return mConsent; }

protected:
    Consent mConsent = Consent::Unknown;
};

// What the uploader sees of a queue. Safe from any thread.
class EventQueue {
public:
    virtual ~EventQueue() = default;
    // The oldest whole event lines, at most max of them (a line cut short by a kill is skipped).
    virtual std::vector<std::string> Waiting(int max) = 0;
    // Takes these lines (as Waiting gave them) out of the queue, with any line cut short before them.
    virtual void Remove(const std::vector<std::string>& lines) = 0;
    // Events dropped so far (a full queue), for the batch that reports them.
    virtual int64_t Dropped() = 0;
};

// Appends to <dataDir>/analytics-queue.jsonl (made, with the folder, on the first event). Each line is
// written whole and flushed before the call returns, or not at all: a write cut short (a full disk) is
// taken back, so the file only ever holds whole lines (a kill in the middle of a write can still cut the
// last line; the next run starts its own on a fresh line). Lines that cannot be written are kept in memory,
// at most kMaxUnwritten of them, and written before the next event's and by Flush(), with one log line per
// run of failures. The file holds at most kMaxQueueBytes: when it would grow past that (no uploader takes
// the events away), the oldest lines are dropped, down to three quarters of the bound, and counted
// (dropped(), and one log line each time). Events dropped from memory are counted the same way.
//
// The file is rewritten (whole, through a rename) only to drop its oldest lines or to take out a batch the
// collector acknowledged: a kill at any moment leaves each event either in the file or acknowledged.
class QueueFileAnalytics : public Analytics, public EventQueue {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Ids = std::function<std::string()>;
    static constexpr const char* kFileName = "analytics-queue.jsonl";
    static constexpr std::size_t kMaxQueueBytes = 256 * 1024;
    static constexpr std::size_t kMaxUnwritten = 1000;

    // clock gives the events' time (the system clock when empty; tests pass a fixed one), ids the events'
    // ids (RandomEventId when empty).
    explicit QueueFileAnalytics(std::string dataDir, Clock clock = {}, Ids ids = {});
    // A last try to write what waits, and a log line for what cannot be; then the uploader's last batch (it
    // waits for that a few seconds at most).
    ~QueueFileAnalytics() override;

    void GameStarted(std::string_view levelText) override;
    void GameFinished(std::string_view levelText, bool won, int64_t score) override;
    void Flush() override;
    void SetConsent(Consent consent) override;

    // The uploader that sends this queue; it starts sending once consent is given.
    void SetUploader(std::unique_ptr<AnalyticsUploader> uploader);
    AnalyticsUploader* uploader() { return mUploader.get(); }

    std::vector<std::string> Waiting(int max) override;
    void Remove(const std::vector<std::string>& lines) override;
    int64_t Dropped() override;

    const std::string& Path() const { return mPath; }
    // Lines not yet written (after a failure).
    int Unwritten() const { return int(mUnwritten.size()); }
    // Events dropped so far in this run: the oldest lines of a full queue, and lines that waited in memory
    // beyond kMaxUnwritten.
    int64_t dropped() const { return mDropped; }

private:
    void Append(std::string line);
    bool WriteWaiting();
    bool WriteWaitingLocked();
    bool DropOldest(std::size_t incoming);
    std::string Timestamp() const;
    std::string ReadAll() const;
    bool Replace(std::string_view text);

    std::string mDir, mPath;
    Clock mClock;
    Ids mIds;
    std::mutex mFileLock;  // the file, and mDropped
    std::unique_ptr<AnalyticsUploader> mUploader;
    std::vector<std::string> mUnwritten;
    bool mChecked = false;  // the file's end was checked for a line cut short by an earlier run
    bool mFailing = false;
    std::atomic<int64_t> mDropped = 0;
};

// Records the events for tests.
class RecordingAnalytics : public Analytics {
public:
    struct Event {
        bool finished;  // false: started
        std::string levelText;
        bool won;
        int64_t score;
        bool operator==(const Event&) const = default;
    };
    void GameStarted(std::string_view levelText) override {
        events.push_back({false, std::string(levelText), false, 0});
    }
    void GameFinished(std::string_view levelText, bool won, int64_t score) override {
        events.push_back({true, std::string(levelText), won, score});
    }
    std::vector<Event> events;
};

// 32 lower-case hex digits from the system's random source.
std::string RandomEventId();

// The installed client. Installing replaces (and closes) the previous one; none installs the in-memory
// recording client.
Analytics& InstalledAnalytics();
void SetAnalytics(std::unique_ptr<Analytics> analytics);

}  // namespace engine
