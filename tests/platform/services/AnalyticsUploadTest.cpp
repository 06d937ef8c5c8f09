// The uploader against a real HTTP collector on 127.0.0.1 (tests/platform/services/TestCollector.h), with
// the clock in the test's hands (Poll), and against a TLS server whose certificate nobody vouches for.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsUpload.h"
#include "tests/TempFolder.h"
#include "tests/platform/KilledChild.h"
#include "tests/platform/services/TestCollector.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Result = AnalyticsUploader::Result;
using test::TestCollector;

// Sets up a queue file in a temporary folder and an uploader that the test drives by calling Poll
// with times counted from t0, so that waits of hours pass in no time. Open has to come first,
// since queue and uploader are empty until then; Play fills the queue, and Poll reports what
// became of the batch. The log is captured and thrown away during a test, as failed sends are
// expected here.
class AnalyticsUpload : public testing::Test {
protected:
    void SetUp() override {
        Log::SetCapture([](LogLevel, std::string_view) {});
    }
    void TearDown() override { Log::SetCapture({}); }

    std::vector<std::string> Queued() const {
        std::ifstream in(dir / QueueFileAnalytics::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A queue with an uploader to url that sends batches of batchSize; Poll drives it.
    void Open(const std::string& url, int batchSize = 50) {
        queue = std::make_unique<QueueFileAnalytics>(dir.string());
        auto made =
            std::make_unique<AnalyticsUploader>(CollectorSettings{url, batchSize}, "0.1", *queue, CurlPost);
        made->SetLanguage("de");
        made->SetTimeout(500ms);
        // Taken before the move: the queue owns the uploader from the next line on, and this plain
        // pointer is good only while that queue lives.
        uploader = made.get();
        queue->SetUploader(std::move(made));
    }
    // Writes two events per level, so Play(2) fills a batch of 4, which is sent without waiting
    // for more, and Play(60) makes 120 lines.
    void Play(int levels) {
        for (int i = 1; i <= levels; ++i) {
            queue->GameStarted(std::to_string(i));
            queue->GameFinished(std::to_string(i), true, 10 * i);
        }
    }

    // Declared before dir and queue: dir is built from it, and on destruction the queue goes
    // before the folder is deleted.
    brittle::test::TempFolder folder{"brittle-upload-"};
    fs::path dir = folder / "queue";  // made by the queue itself
    std::unique_ptr<QueueFileAnalytics> queue;
    AnalyticsUploader* uploader = nullptr;
    const AnalyticsUploader::Clock::time_point t0 = AnalyticsUploader::Clock::now();
};

TEST_F(AnalyticsUpload, BatchesArriveCompressedAndHoldTheQueuedLinesInOrder) {
    TestCollector collector;
    Open(collector.Url());
    queue->SetConsent(Consent::Given);
    Play(60);  // 120 events
    const std::vector<std::string> queued = Queued();
    ASSERT_EQ(queued.size(), 120u);

    EXPECT_EQ(uploader->Poll(t0), Result::Delivered);
    EXPECT_EQ(uploader->Poll(t0 + 1s), Result::Delivered);
    // 20 are left: they wait for more, up to 30 s after they were first seen.
    EXPECT_EQ(uploader->Poll(t0 + 2s), Result::Nothing);
    // Counted from the poll at 2 s, this is 29 s on and the next one 31 s, on either side of the
    // 30 s limit.
    EXPECT_EQ(uploader->Poll(t0 + 31s), Result::Nothing);
    EXPECT_EQ(uploader->Poll(t0 + 33s), Result::Delivered);
    EXPECT_EQ(uploader->Poll(t0 + 90s), Result::Nothing);

    const std::vector<TestCollector::Request> requests = collector.Requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::string> received;
    for (const auto& r : requests) {
        EXPECT_EQ(r.headers.at("content-encoding"), "gzip");
        EXPECT_EQ(r.headers.at("content-type"), "application/x-ndjson");
        EXPECT_EQ(r.headers.at("brittle-language"), "de");
        EXPECT_EQ(r.headers.at("brittle-version"), "0.1");
        EXPECT_EQ(r.headers.at("brittle-dropped"), "0");
        const auto lines = r.Lines();
        received.insert(received.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(requests[0].Lines().size(), 50u);
    EXPECT_EQ(requests[2].Lines().size(), 20u);
    EXPECT_EQ(received, queued);
    EXPECT_TRUE(Queued().empty());
    // Nothing names the player or the device beyond the language and the version.
    for (const auto& [name, value] : requests[0].headers)
        EXPECT_TRUE(name.rfind("brittle-", 0) != 0 || name == "brittle-language" ||
                    name == "brittle-version" || name == "brittle-dropped")
            << name;
}

// Every failure keeps the batch; the next try waits 5 s (±20%), then twice as long each time.
TEST_F(AnalyticsUpload, FailuresKeepTheBatchAndTryAgainAfterABackOff) {
    // The answer holds a status, a delay in milliseconds and extra header lines; status 0 stands
    // for closing the connection without an answer.
    struct Case {
        const char* what;
        TestCollector::Answer answer;
        bool refused;  // nobody listens on the port
    };
    const Case cases[] = {
        {"500", {500, 0, ""}, false},
        {"503", {503, 0, ""}, false},
        {"a closed connection", {0, 0, ""}, false},
        {"a slow answer", {200, 1500, ""}, false},  // past the 500 ms the test gives a batch
        {"a redirect to plain http", {302, 0, "Location: http://example.com/\r\n"}, false},
        {"a refused connection", {200, 0, ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        auto collector = std::make_unique<TestCollector>();
        // Taken while the collector lives: the refused case then destroys it, which leaves a valid
        // address whose port nobody listens on. In the other cases it fails twice by script and
        // answers well from the third request on.
        const std::string url = collector->Url();
        if (c.refused)
            collector.reset();
        else
            collector->Script({c.answer, c.answer});
        Open(url, 4);
        queue->SetConsent(Consent::Given);
        Play(2);
        const std::vector<std::string> queued = Queued();

        EXPECT_EQ(uploader->Poll(t0), Result::Kept);
        EXPECT_EQ(Queued(), queued);
        // 5 s less or plus 20% is 4 to 6 s; after the second failure 10 s gives 8 to 12 s. The
        // poll at 3.9 s is thus too early whatever the random part.
        EXPECT_GE(uploader->nextTry(), t0 + 4s);
        EXPECT_LE(uploader->nextTry(), t0 + 6s);
        EXPECT_EQ(uploader->Poll(t0 + 3900ms), Result::Nothing);  // no try before its time
        if (collector) {
            EXPECT_EQ(collector->Requests().size(), 1u);
        }

        const auto second = uploader->nextTry();
        EXPECT_EQ(uploader->Poll(second), Result::Kept);
        EXPECT_GE(uploader->nextTry(), second + 8s);
        EXPECT_LE(uploader->nextTry(), second + 12s);
        if (c.refused) {
            // Without a collector there is nothing to deliver to, so the round ends here. The
            // queue is let go before the next round deletes its folder.
            queue.reset();
            continue;
        }
        // The collector is back: the batch goes, once.
        EXPECT_EQ(uploader->Poll(uploader->nextTry()), Result::Delivered);
        EXPECT_TRUE(Queued().empty());
        EXPECT_EQ(uploader->failures(), 0);
        queue.reset();
    }
}

TEST(AnalyticsUploadBackOff, GrowsUpToHalfAnHourAndNoFurther) {
    // Offers the same event at each call and ignores its removal, so the uploader has a full batch
    // of one in every round.
    struct Refusing : EventQueue {
        std::vector<std::string> Waiting(int) override { return {"{\"id\":\"1\"}"}; }
        void Remove(const std::vector<std::string>&) override {}
        int64_t Dropped() override { return 0; }
    } queue;
    Log::SetCapture([](LogLevel, std::string_view) {});
    AnalyticsUploader uploader({"https://127.0.0.1/", 1}, "0.1", queue, [](const HttpRequest&) {
        return HttpAnswer{503, {}};
    });
    uploader.SetSending(true);
    auto now = AnalyticsUploader::Clock::now();
    double longest = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(uploader.Poll(now), Result::Kept);
        const double wait = std::chrono::duration<double>(uploader.nextTry() - now).count();
        // The waits double: 5 s after the first failure, 5 * 2 * 2 * 2 = 40 s after the fourth,
        // each with a margin of 20%.
        if (i == 0) {
            EXPECT_NEAR(wait, 5, 1.0);
        } else if (i == 3) {
            EXPECT_NEAR(wait, 40, 8.0);
        }
        longest = std::max(longest, wait);
        now = uploader.nextTry();
    }
    Log::SetCapture({});
    // Doubling would reach 2560 s at the tenth failure, past the limit of 1800 s, so 20 rounds are
    // enough to get there. The longest wait then lies between 1440 s and 1800 s.
    EXPECT_LE(longest, 30 * 60);
    EXPECT_GE(longest, 30 * 60 * 0.8);
}

TEST_F(AnalyticsUpload, NothingIsSentBeforeConsentAndARefusalEmptiesTheQueue) {
    TestCollector collector;
    // With batches of 2 the six events are more than enough to send, so only the missing consent
    // holds them back.
    Open(collector.Url(), 2);
    Play(3);
    EXPECT_EQ(uploader->Poll(t0), Result::Nothing);
    EXPECT_EQ(uploader->Poll(t0 + 1h), Result::Nothing);
    EXPECT_EQ(Queued().size(), 6u);  // queued all the same
    EXPECT_TRUE(collector.Requests().empty());

    queue->SetConsent(Consent::Refused);
    // file_size throws when the file is missing, so this asks for a file that is emptied and still
    // there.
    EXPECT_EQ(fs::file_size(dir / QueueFileAnalytics::kFileName), 0u);
    Play(2);  // nothing is queued any more
    EXPECT_EQ(fs::file_size(dir / QueueFileAnalytics::kFileName), 0u);
    EXPECT_EQ(uploader->Poll(t0 + 2h), Result::Nothing);
    EXPECT_TRUE(collector.Requests().empty());

    // Agreeing later: events from then on are queued and sent.
    queue->SetConsent(Consent::Given);
    Play(1);
    EXPECT_EQ(uploader->Poll(t0 + 3h), Result::Delivered);
    ASSERT_EQ(collector.Requests().size(), 1u);
    EXPECT_EQ(collector.Requests()[0].Lines().size(), 2u);
}

// Killed at a moment of its own choosing while its worker sends: each event is either acknowledged by the
// collector or still in the queue; a second run sends what is left, and only a batch acknowledged in the
// instant before the kill comes twice (the collector drops it by id).
TEST_F(AnalyticsUpload, AKillDuringASendLosesNoEvent) {
    // A fixed seed gives the same six kill times on every run with the same standard library,
    // which helps to repeat a failure.
    std::mt19937 random(20240501);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        fs::remove_all(dir);
        TestCollector collector;
        // 60 events in batches of 5 make 12 sends of at least 30 ms, about 360 ms in all, so a
        // kill between 0 and 400 ms can fall before, during or after the sending. The 40 answers
        // are more than are needed.
        std::vector<TestCollector::Answer> slow(40, TestCollector::Answer{200, 30, ""});
        collector.Script(slow);
        const int killAfterMs = std::uniform_int_distribution<int>(0, 400)(random);
        std::vector<std::string> all;
        {
            QueueFileAnalytics writer(dir.string());
            for (int i = 0; i < 60; ++i) writer.GameStarted(std::to_string(i));
        }
        for (const std::string& l : Queued()) all.push_back(JsonNode::Parse(l)["id"].AsString());
        ASSERT_TRUE(test::RunKilled([&](const test::KillPoint& killHere) {
            QueueFileAnalytics analytics(dir.string());
            auto made = std::make_unique<AnalyticsUploader>(CollectorSettings{collector.Url(), 5}, "0.1",
                                                            analytics, CurlPost);
            // The worker may start before the move, as only the pointer changes hands and the
            // object stays where it is. It sends nothing until consent is given below.
            made->Start();
            analytics.SetUploader(std::move(made));
            analytics.SetConsent(Consent::Given);
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
            killHere();
        }));
        // The child is dead by now, so the file no longer changes. Each line must still parse, or
        // the kill has left a torn one.
        std::set<std::string> queued;
        for (const std::string& l : Queued()) {
            const JsonNode event = JsonNode::Parse(l);
            ASSERT_FALSE(event.IsNone()) << l;
            queued.insert(event["id"].AsString());
        }
        const auto acknowledged = collector.Acknowledged();
        for (const std::string& id : all)
            EXPECT_TRUE(queued.count(id) || acknowledged.count(id)) << id << " is lost";
        for (const auto& [id, times] : acknowledged) EXPECT_EQ(times, 1) << id;
        // Acknowledged yet queued: at most the one batch that was answered as the kill came.
        int both = 0;
        for (const std::string& id : queued) both += int(acknowledged.count(id));
        // Removal from the queue follows the acknowledgement, so a kill between the two leaves one
        // batch of 5 in both places, and no more as batches go one after the other.
        EXPECT_LE(both, 5);
    }
}

// A collector whose certificate no authority signed is refused: nothing is sent, the batch stays.
TEST_F(AnalyticsUpload, ASelfSignedCertificateIsRefused) {
    fs::create_directories(dir);
    const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    // The certificate names the address the test connects to, so that the missing authority is the
    // one thing wrong with it.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    // A free port: the system's pick, let go at once.
    int port = 0;
    {
        TestCollector probe;
        port = probe.Port();
    }
    const pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        const std::string accept = std::to_string(port);
        ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                 cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up when a plain connection is taken.
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (!up) std::this_thread::sleep_for(50ms);
    }
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    // Posted once directly, since the uploader's result says only that the batch was kept and not
    // why.
    HttpRequest request;
    request.url = url;
    request.body = "{\"id\":\"1\"}\n";
    request.timeout = 5000ms;
    const HttpAnswer answer = CurlPost(request);
    Open(url, 1);
    queue->SetConsent(Consent::Given);
    Play(1);
    // Only stored here and checked after the server has been stopped and reaped: a failing ASSERT
    // returns at once and would leave it running.
    const Result result = uploader->Poll(t0);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_TRUE(up) << "openssl s_server did not start";
    EXPECT_EQ(answer.status, 0);
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
    EXPECT_EQ(result, Result::Kept);
    EXPECT_EQ(Queued().size(), 2u);
}

TEST(CollectorSettingsTest, ReadsTheUrlAndBatchSizeAndNamesEachFault) {
    struct Case {
        const char* text;
        const char* fault;  // a part of the fault line; empty: fine
    };
    // Plain http passes for the machine itself, but not for a host that merely begins with its
    // address or puts localhost before an @. Batch sizes run from 1 to 500: 500 is fine, while 0,
    // 501, 2.5 and the text "50" are not. Both an empty url and a left-out batchSize are allowed.
    const Case cases[] = {
        {R"({"url": "", "batchSize": 50})", ""},
        {R"({"url": "https://collector.example.com/e", "batchSize": 500})", ""},
        {R"({"url": "http://127.0.0.1:8080/e", "batchSize": 1})", ""},
        {R"({"url": "http://localhost/e"})", ""},
        {R"({"url": "http://collector.example.com/e"})", "is not https"},
        {R"({"url": "http://127.0.0.1.example.com/e"})", "is not https"},
        {R"({"url": "http://localhost@example.com/e"})", "names no host"},
        {R"({"url": "ftp://example.com/e"})", "is not an https url"},
        {R"({"url": "https:///e"})", "names no host"},
        {R"({"url": 5})", "url is not a text"},
        {R"({"url": "", "batchSize": 0})", "batchSize must be"},
        {R"({"url": "", "batchSize": 501})", "batchSize must be"},
        {R"({"url": "", "batchSize": 2.5})", "batchSize must be"},
        {R"({"url": "", "batchSize": "50"})", "batchSize must be"},
        {R"({"url": "", "batch": 50})", "unknown member \"batch\""},
        {R"([1])", "not an object"},
        {R"({"url": )", "analytics.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CollectorSettings settings;
        const std::string fault = ParseCollectorSettings(c.text, settings);
        if (*c.fault == 0) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
            // rfind from position 0 finds only a match at the very start, so each fault line has
            // to begin with the file's name.
            EXPECT_EQ(fault.rfind("analytics.json: ", 0), 0u) << fault;
        }
    }
    CollectorSettings settings;
    ASSERT_EQ(ParseCollectorSettings(R"({"url": "https://c.example/e", "batchSize": 7})", settings), "");
    EXPECT_EQ(settings.url, "https://c.example/e");
    EXPECT_EQ(settings.batchSize, 7);
}

}  // namespace
}  // namespace engine
