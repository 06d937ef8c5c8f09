// Asynchronous clip loading through both backends' decoders, on the sounds the build generates.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClipLoader.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string Sound(const char* name) {
    return std::string(BRITTLE_CONTENT_DIR) + "/sounds/" + name + ".wav";
}

// Polls once per "frame" until the request is done; returns the number of polls it took (or -1).
int PollUntilDone(AudioBackend& audio, const AudioClipRequest& request) {
    for (int frame = 1; frame <= 500; ++frame) {
        audio.PollLoads();
        if (request.IsDone()) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

struct LogCapture {
    std::vector<std::string> warnings;
    LogCapture() {
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    ~LogCapture() { Log::SetCapture({}); }
};

TEST(AudioClipLoading, CompletesInALaterPollWithTheFilesLength) {
    NullAudioBackend audio;
    auto request = audio.LoadClip(Sound("explosion"));
    // Nothing completes inside the call that asked, however fast the decoder is.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(audio.Loader().Pending(), 1);
    ASSERT_GE(PollUntilDone(audio, *request), 1);
    EXPECT_EQ(audio.Loader().Pending(), 0);
    const auto& clip = request->Clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "explosion");
    EXPECT_FALSE(clip->IsEmpty());
    EXPECT_NEAR(clip->Length(), 1.25, 0.001);

    // The loaded clip plays for its length.
    int channel = audio.OpenChannel();
    audio.Play(channel, clip, false);
    audio.Update(1.2);
    EXPECT_TRUE(audio.IsPlaying(channel));
    audio.Update(0.06);
    EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST(AudioClipLoading, DeterministicRunsCompleteEveryRequestInTheNextPoll) {
    NullAudioBackend audio;
    audio.Loader().SetWaitForDecodes(true);
    std::vector<std::shared_ptr<AudioClipRequest>> requests;
    for (const char* name : {"hit_wood_1", "hit_glass_1", "coins", "hit_wood_1"}) {
        requests.push_back(audio.LoadClip(Sound(name)));
    }
    audio.PollLoads();
    for (const auto& r : requests) {
        ASSERT_TRUE(r->IsDone()) << r->Path();
        EXPECT_FALSE(r->Clip()->IsEmpty()) << r->Path();
    }
    EXPECT_EQ(requests[2]->Clip()->Name(), "coins");
    // Each request gets its own decode; a name given explicitly wins over the file name.
    EXPECT_NE(requests[0]->Clip(), requests[3]->Clip());
    auto named = audio.LoadClip(Sound("win"), "Win");
    audio.PollLoads();
    EXPECT_EQ(named->Clip()->Name(), "Win");
}

TEST(AudioClipLoading, MissingOrBrokenFileGivesAnEmptyClipAndOneLogLine) {
    LogCapture log;
    NullAudioBackend audio;
    audio.Loader().SetWaitForDecodes(true);
    auto missing = audio.LoadClip(std::string(BRITTLE_CONTENT_DIR) + "/sounds/no_such_sound.wav");
    auto broken = audio.LoadClip(std::string(BRITTLE_SOURCE_DIR) + "/CMakeLists.txt");
    audio.PollLoads();
    ASSERT_TRUE(missing->IsDone());
    ASSERT_NE(missing->Clip(), nullptr);
    EXPECT_TRUE(missing->Clip()->IsEmpty());
    EXPECT_EQ(missing->Clip()->Name(), "no_such_sound");
    EXPECT_EQ(missing->Clip()->Length(), 0.0);
    EXPECT_TRUE(broken->Clip()->IsEmpty());
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_NE(log.warnings[0].find("no_such_sound"), std::string::npos);

    int channel = audio.OpenChannel();
    audio.Play(channel, missing->Clip(), false);
    EXPECT_FALSE(audio.IsPlaying(channel));
}

// The backend goes away while its worker still has loads: what a poll completed keeps its clip, the rest stay
// not done with no clip, and nothing completes afterwards.
TEST(AudioClipLoading, BackendGoingAwayWithLoadsInFlightIsSafe) {
    std::vector<std::shared_ptr<AudioClipRequest>> requests;
    {
        NullAudioBackend audio;
        for (int i = 0; i < 20; ++i) requests.push_back(audio.LoadClip(Sound("hit_metal_1")));
        ASSERT_GE(PollUntilDone(audio, *requests.front()), 1) << "the worker decodes";
    }
    int done = 0;
    for (const auto& r : requests) {
        if (r->IsDone()) {
            ++done;
            ASSERT_NE(r->Clip(), nullptr);
            EXPECT_EQ(r->Clip()->Name(), "hit_metal_1");
            EXPECT_FALSE(r->Clip()->IsEmpty());
        } else {
            EXPECT_EQ(r->Clip(), nullptr);
        }
    }
    EXPECT_GE(done, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int doneLater = 0;
    for (const auto& r : requests) doneLater += r->IsDone();
    EXPECT_EQ(doneLater, done) << "nothing completes once the backend is gone";
}

// The same on the loader itself, with a decoder the test holds back: the decode in progress at shutdown
// finishes, its result is never handed out, and the queued ones are never decoded.
TEST(AudioClipLoading, ShutdownFinishesTheDecodeInProgressAndDropsTheQueue) {
    std::mutex mutex;
    std::condition_variable changed;
    int decodes = 0;
    bool release = false;
    std::vector<std::shared_ptr<AudioClipRequest>> requests;
    std::thread releaser;
    {
        AudioClipLoader loader([&](const std::string&, const std::string& name) {
            std::unique_lock lock(mutex);
            const int index = decodes++;
            changed.notify_all();
            if (index > 0) changed.wait(lock, [&] { return release; });  // the first passes, the rest wait
            return std::make_shared<const AudioClip>(name);
        });
        // Should a check below end the test early, the held decode is let go at once so the loader can stop.
        struct ReleaseOnEarlyExit {
            std::function<void()> release;
            ~ReleaseOnEarlyExit() { release(); }
        } guard{[&] {
            if (releaser.joinable()) return;
            std::lock_guard lock(mutex);
            release = true;
            changed.notify_all();
        }};
        for (const char* name : {"first", "second", "third"}) requests.push_back(loader.Load("x.wav", name));
        for (int frame = 0; frame < 500 && !requests[0]->IsDone(); ++frame) {
            loader.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(requests[0]->IsDone());
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return decodes == 2; }))
                << "the second decode is under way";
        }
        // Let the second decode finish only once the loader is shutting down.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard lock(mutex);
            release = true;
            changed.notify_all();
        });
    }
    releaser.join();
    EXPECT_EQ(decodes, 2) << "the queued third is never decoded";
    ASSERT_NE(requests[0]->Clip(), nullptr);
    EXPECT_EQ(requests[0]->Clip()->Name(), "first");
    EXPECT_TRUE(requests[0]->Clip()->IsEmpty()) << "this decoder gives clips without sound";
    for (size_t i : {1u, 2u}) {
        EXPECT_FALSE(requests[i]->IsDone()) << i;
        EXPECT_EQ(requests[i]->Clip(), nullptr) << i;
    }
}

}  // namespace
}  // namespace engine
