#pragma once
// The publisher's analytics: the game reports when a level starts and how it ends. Events are queued in
// the data folder for an uploader, one compact JSON line each, so none is lost when the game is offline
// or killed:
//   {"event":"game_started","level":"12","time":"2024-05-01T09:30:12.345Z"}
//   {"event":"game_finished","level":"12","won":true,"score":350,"time":"2024-05-01T09:31:02.001Z"}
// The level is the game's own text for it (the level number). Main thread only.
//
// The game reaches the installed client through engine::InstalledAnalytics(); the app installs the queue
// file in its data folder, tests a recording client. With nothing installed the events are recorded in
// memory only, so a run that must leave nothing behind (a unit test) writes no file.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void GameStarted(std::string_view levelText) = 0;
    virtual void GameFinished(std::string_view levelText, bool won, int64_t score) = 0;
    // Writes what could not be written yet; the program calls it as it ends. Cheap when nothing waits.
    virtual void Flush() {}
};

// Appends to <dataDir>/analytics-queue.jsonl (made, with the folder, on the first event). Each line is
// written whole and flushed before the call returns, or not at all: a write cut short (a full disk) is
// taken back, so the file only ever holds whole lines (a kill in the middle of a write can still cut the
// last line; the next run starts its own on a fresh line). Lines that cannot be written are kept in memory,
// at most kMaxUnwritten of them, and written before the next event's and by Flush(), with one log line per
// run of failures. The file holds at most kMaxQueueBytes: when it would grow past that (no uploader takes
// the events away), the oldest lines are dropped, down to three quarters of the bound, and counted
// (dropped(), and one log line each time). Events dropped from memory are counted the same way.
class QueueFileAnalytics : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kFileName = "analytics-queue.jsonl";
    static constexpr std::size_t kMaxQueueBytes = 256 * 1024;
    static constexpr std::size_t kMaxUnwritten = 1000;

    // clock gives the events' time (the system clock when empty; tests pass a fixed one).
    explicit QueueFileAnalytics(std::string dataDir, Clock clock = {});
    ~QueueFileAnalytics() override;  // a last try to write what waits, and a log line for what cannot be

    void GameStarted(std::string_view levelText) override;
    void GameFinished(std::string_view levelText, bool won, int64_t score) override;
    void Flush() override;

    const std::string& Path() const { return mPath; }
    // Lines not yet written (after a failure).
    int Unwritten() const { return int(mUnwritten.size()); }
    // Events dropped so far in this run: the oldest lines of a full queue, and lines that waited in memory
    // beyond kMaxUnwritten.
    int64_t dropped() const { return mDropped; }

private:
    void Append(std::string line);
    bool WriteWaiting();
    bool DropOldest(std::size_t incoming);
    std::string Timestamp() const;

    std::string mDir, mPath;
    Clock mClock;
    std::vector<std::string> mUnwritten;
    bool mChecked = false;  // the file's end was checked for a line cut short by an earlier run
    bool mFailing = false;
    int64_t mDropped = 0;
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

// The installed client. Installing replaces (and closes) the previous one; none installs the in-memory
// recording client.
Analytics& InstalledAnalytics();
void SetAnalytics(std::unique_ptr<Analytics> analytics);

}  // namespace engine
