// The program's analytics: the level screen reports into the queue in the data folder, the privacy question
// stores the player's answer, and with consent the queue reaches the collector the content names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/json/Json.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"
#include "tests/platform/services/TestCollector.h"

namespace fs = std::filesystem;

namespace {

class AnalyticsProgramTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "data"); }

    int Run(const std::string& args) {
        const std::string command = std::string(BRITTLE_APP_PATH) + " " + args + " --data-dir " +
                                    (dir / "data").string() + " >" + (dir / "stdout.txt").string() + " 2>" +
                                    (dir / "stderr.txt").string();
        return std::system(command.c_str());
    }
    std::vector<std::string> Queued() const {
        std::ifstream in(dir / "data" / "analytics-queue.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string StoredConsent() const {
        engine::SqliteStore store((dir / "data" / "store.sqlite").string());
        return store.GetText("AnalyticsConsent.Info").value_or("(none)");
    }
    std::string Stderr() const {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    brittle::test::TempFolder folder{"brittle-analytics-"};
    const fs::path& dir = folder.path();
};

TEST_F(AnalyticsProgramTest, TheFirstLevelsStartIsQueuedInTheDataFolder) {
    ASSERT_EQ(Run("--headless --frames 90"), 0) << Stderr();
    const std::vector<std::string> lines = Queued();
    ASSERT_EQ(lines.size(), 1u) << "one event";
    const engine::JsonNode event = engine::JsonNode::Parse(lines[0]);
    EXPECT_EQ(event.MemberNames(), (std::vector<std::string>{"id", "event", "level", "time"})) << lines[0];
    EXPECT_EQ(event["id"].AsString().size(), 32u);
    EXPECT_EQ(event["event"].AsString(), "game_started");
    EXPECT_EQ(event["level"].AsString(), "1");
    EXPECT_EQ(StoredConsent(), "(none)") << "a run of set frames does not ask";
}

// The question comes once the level screen has faded in; the player's tap is the stored answer. No empties
// the queue and keeps it empty; the question does not come again.
TEST_F(AnalyticsProgramTest, ThePrivacyQuestionStoresThePlayersAnswer) {
    struct Case {
        const char* button;
        int x;
        const char* stored;
        std::size_t queued;
    };
    // Where the dialog's buttons are on a 1080x1920 screen (from its bottom left).
    for (const Case& c : {Case{"Accept", 745, "{\"c\":1}", 1}, Case{"No", 335, "{\"c\":0}", 0}}) {
        SCOPED_TRACE(c.button);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "taps.txt") << "220 tap " << c.x << " 410\n";
        ASSERT_EQ(Run("--headless --screen 1080x1920 --frames 260 --consent ask --input " +
                      (dir / "taps.txt").string()),
                  0)
            << Stderr();
        EXPECT_EQ(StoredConsent(), c.stored);
        EXPECT_EQ(Queued().size(), c.queued);
        // The next run keeps the answer (a refusal queues nothing).
        ASSERT_EQ(Run("--headless --frames 90"), 0) << Stderr();
        EXPECT_EQ(StoredConsent(), c.stored);
        EXPECT_EQ(Queued().size(), 2 * c.queued);
    }
}

// With consent and a collector named by the content, the run's events reach it before the program ends,
// each once, and leave the queue empty.
TEST_F(AnalyticsProgramTest, EveryEventReachesTheCollectorOnceBeforeTheRunEnds) {
    engine::test::TestCollector collector;
    fs::create_directories(dir / "content");
    fs::copy(fs::path(BRITTLE_CONTENT_DIR), dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "resources" / "analytics.json")
        << "{\"url\": \"" << collector.Url() << "\", \"batchSize\": 3}\n";
    ASSERT_EQ(
        Run("--headless --autoplay --levels 2 --consent yes --content-dir " + (dir / "content").string()), 0)
        << Stderr();
    EXPECT_TRUE(Queued().empty()) << Queued().size() << " still queued";
    const auto acknowledged = collector.Acknowledged();
    // Two levels decided: each started and finished.
    EXPECT_EQ(acknowledged.size(), 4u);
    for (const auto& [id, times] : acknowledged) EXPECT_EQ(times, 1) << id;
    for (const auto& r : collector.Requests()) EXPECT_EQ(r.headers.at("brittle-language"), "en");
}

}  // namespace
