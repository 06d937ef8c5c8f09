#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/services/Analytics.h"
#include "tests/TempFolder.h"
#include "tests/platform/KilledChild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// 2024-05-01T09:30:12.345Z
std::chrono::system_clock::time_point FixedTime() {
    // Worked through: 1714555812 s lies 34212 s after midnight UTC, which is 9 * 3600 + 30 * 60 +
    // 12, and the remaining 345 ms give the .345.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714555812345));
}

class AnalyticsQueue : public testing::Test {
protected:
    // Opens the file afresh on each call, so it sees what has reached the file so far. A missing
    // file gives an empty list, and a last line without a newline still counts as a line.
    std::vector<std::string> Lines() const {
        std::ifstream in(dir / QueueFileAnalytics::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    brittle::test::TempFolder folder{"brittle-analytics-"};
    const fs::path dir = folder / "queue";  // made by the queue itself
};

TEST_F(AnalyticsQueue, AppendsOneCompactLinePerEvent) {
    int next = 0;
    const auto ids = [&] { return fmt::format("{:032x}", ++next); };
    QueueFileAnalytics analytics(dir.string(), FixedTime, ids);
    analytics.GameStarted("12");
    analytics.GameFinished("12", true, 350);
    analytics.GameFinished("13", false, 0);
    // A second run appends to the same queue.
    QueueFileAnalytics(dir.string(), FixedTime, ids).GameStarted("14");
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            R"({"id":"00000000000000000000000000000001","event":"game_started","level":"12","time":"2024-05-01T09:30:12.345Z"})",
            R"({"id":"00000000000000000000000000000002","event":"game_finished","level":"12","won":true,"score":350,"time":"2024-05-01T09:30:12.345Z"})",
            R"({"id":"00000000000000000000000000000003","event":"game_finished","level":"13","won":false,"score":0,"time":"2024-05-01T09:30:12.345Z"})",
            R"({"id":"00000000000000000000000000000004","event":"game_started","level":"14","time":"2024-05-01T09:30:12.345Z"})",
        }));
}

// The ids come from the system's random source: 128 bits in 32 hex digits, a new one for every event.
TEST(AnalyticsIds, AreRandomHexOf128Bits) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = RandomEventId();
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(AnalyticsQueue, LevelTextIsEscapedSoEveryLineStaysValidJson) {
    QueueFileAnalytics analytics(dir.string(), FixedTime);
    const std::string nasty = "a\"b\\c\nd\x01\u00e9},\"won\":true";
    analytics.GameFinished(nasty, false, -7);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("level":"a\"b\\c\nd\u0001)"), std::string::npos) << lines[0];
    JsonNode event = JsonNode::Parse(lines[0]);
    ASSERT_FALSE(event.IsNone()) << lines[0];
    EXPECT_EQ(event["level"].AsString(), nasty);
    EXPECT_FALSE(event["won"].AsBool());
    EXPECT_EQ(event["score"].AsInt(), -7);
    EXPECT_EQ(event.MemberNames(),
              (std::vector<std::string>{"id", "event", "level", "won", "score", "time"}));
}

TEST_F(AnalyticsQueue, LineCutShortByAnEarlierRunDoesNotSwallowTheNext) {
    fs::create_directories(dir);
    // Written without a newline, as an interrupted write would leave it. The temporary stream
    // closes at the end of this statement, so the fragment is on disk before the writer opens the
    // file.
    std::ofstream(dir / QueueFileAnalytics::kFileName) << R"({"event":"game_started","lev)";
    QueueFileAnalytics(dir.string(), FixedTime).GameStarted("3");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(JsonNode::Parse(lines[1]).IsNone());
}

TEST_F(AnalyticsQueue, EventsThatCannotBeWrittenAreKeptForTheNextWrite) {
    fs::create_directories(dir);
    // A directory cannot be opened for writing even by root, so this fails where removed
    // permissions might not.
    fs::create_directory(dir / QueueFileAnalytics::kFileName);  // a folder where the file should be
    int warnings = 0;
    Log::SetCapture([&](LogLevel level, std::string_view) { warnings += level >= LogLevel::Warning; });
    QueueFileAnalytics analytics(dir.string(), FixedTime);
    analytics.GameStarted("1");
    analytics.GameFinished("1", true, 10);
    Log::SetCapture({});
    EXPECT_EQ(analytics.Unwritten(), 2);
    // Two events failed but only one warning is expected: a lasting fault is not reported for each
    // event.
    EXPECT_EQ(warnings, 1);

    fs::remove(dir / QueueFileAnalytics::kFileName);
    // This call has to write the two waiting events before its own, so the file ends up in the
    // order in which they happened.
    analytics.GameStarted("2");
    EXPECT_EQ(analytics.Unwritten(), 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(JsonNode::Parse(lines[0])["event"].AsString(), "game_started");
    EXPECT_EQ(JsonNode::Parse(lines[1])["score"].AsInt(), 10);
    EXPECT_EQ(JsonNode::Parse(lines[2])["level"].AsString(), "2");
}

// "None is lost when the game is killed": every event is in the file when its call returns, with nothing
// left for a destructor or an exit handler to flush.
TEST_F(AnalyticsQueue, EveryEventIsInTheFileWhenTheGameIsKilledRightAfter) {
    // The folder name was fixed in SetUp, so a process with another id still writes where the
    // checks below read. The kill comes while the writer is in scope, before its destructor could
    // run.
    ASSERT_TRUE(test::RunKilled([&](const test::KillPoint& killHere) {
        QueueFileAnalytics analytics(dir.string(), FixedTime);
        analytics.GameStarted("7");
        analytics.GameFinished("7", true, 90);
        analytics.GameStarted("8");
        killHere();
    }));

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(JsonNode::Parse(lines[0])["level"].AsString(), "7");
    EXPECT_EQ(JsonNode::Parse(lines[1])["event"].AsString(), "game_finished");
    EXPECT_EQ(JsonNode::Parse(lines[1])["score"].AsInt(), 90);
    EXPECT_EQ(JsonNode::Parse(lines[2])["level"].AsString(), "8");
}

// A full disk (here a file-size limit, which cuts a write short as a full disk does): the file keeps only
// whole lines, the event that did not fit waits in memory and goes in once there is room again.
TEST_F(AnalyticsQueue, AFullDiskLeavesOnlyWholeLinesAndTheEventsWaitUntilThereIsRoom) {
    ASSERT_TRUE(test::RunKilled([&](const test::KillPoint& killHere) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{140, limit.rlim_max};
        QueueFileAnalytics analytics(dir.string(), FixedTime);
        ::setrlimit(RLIMIT_FSIZE, &full);
        analytics.GameStarted("1");              // 111 bytes: fits
        analytics.GameFinished("1", true, 350);  // cut short at 140 bytes: taken back
        analytics.GameStarted("2");
        if (analytics.Unwritten() != 2 || fs::file_size(dir / QueueFileAnalytics::kFileName) != 111)
            ::_exit(5);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        analytics.Flush();
        if (analytics.Unwritten() != 0) ::_exit(6);
        analytics.GameStarted("3");
        killHere();
    }));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const char* levels[] = {"1", "1", "2", "3"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const JsonNode event = JsonNode::Parse(lines[i]);
        ASSERT_FALSE(event.IsNone()) << lines[i];
        EXPECT_EQ(event["level"].AsString(), levels[i]);
    }
    EXPECT_EQ(JsonNode::Parse(lines[1])["score"].AsInt(), 350);
}

// Without an uploader the queue stays within its bound: the oldest lines go, counted; what is left is
// the newest events, whole. Events waiting in memory are bounded the same way.
TEST_F(AnalyticsQueue, TheQueueAndTheWaitingEventsAreBoundedOldestDroppedFirst) {
    Log::SetCapture([](LogLevel, std::string_view) {});
    int last = 0;
    {
        QueueFileAnalytics analytics(dir.string(), FixedTime);
        for (; analytics.dropped() == 0; ++last) analytics.GameStarted(std::to_string(last));
        for (int i = 0; i < 100; ++i, ++last) analytics.GameStarted(std::to_string(last));
        EXPECT_LE(fs::file_size(dir / QueueFileAnalytics::kFileName), QueueFileAnalytics::kMaxQueueBytes);
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(int64_t(lines.size()) + analytics.dropped(), last);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(JsonNode::Parse(lines[i])["level"].AsString(),
                      std::to_string(last - int(lines.size()) + int(i)));
    }
    fs::remove_all(dir);
    fs::create_directories(dir / QueueFileAnalytics::kFileName);  // a folder where the file should be
    QueueFileAnalytics analytics(dir.string(), FixedTime);
    for (std::size_t i = 0; i < QueueFileAnalytics::kMaxUnwritten + 5; ++i) analytics.GameStarted("1");
    Log::SetCapture({});
    EXPECT_EQ(std::size_t(analytics.Unwritten()), QueueFileAnalytics::kMaxUnwritten);
    EXPECT_EQ(analytics.dropped(), 5);
}

}  // namespace
}  // namespace engine
