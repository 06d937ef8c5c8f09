// The SDL mixer backend on SDL's "dummy" audio driver (no device is opened; the mixer runs as on a real
// one), and the factory's fall-back when no driver works.

#include "platform/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) mOld = old, mHad = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (mHad) {
            setenv("SDL_AUDIODRIVER", mOld.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string mOld;
    bool mHad = false;
};

TEST(SdlAudio, PlaysPausesAndStopsOnTheDummyDriver) {
    AudioDriver driver("dummy");
    auto audio = CreateAudioBackend(false);
    ASSERT_NE(audio, nullptr);
    if (audio->Name() != "sdl") GTEST_SKIP() << "SDL's dummy audio driver is not available here";

    audio->Loader().SetWaitForDecodes(true);
    auto request = audio->LoadClip(std::string(BRITTLE_CONTENT_DIR) + "/music/menu.wav");
    audio->PollLoads();
    ASSERT_TRUE(request->IsDone());
    ASSERT_FALSE(request->Clip()->IsEmpty());
    EXPECT_NEAR(request->Clip()->Length(), 10.0, 0.01);

    int a = audio->OpenChannel(), b = audio->OpenChannel();
    EXPECT_NE(a, b);
    audio->SetVolume(a, 0.5f);
    audio->Play(a, request->Clip(), true);
    EXPECT_TRUE(audio->IsPlaying(a));
    EXPECT_FALSE(audio->IsPlaying(b));
    EXPECT_FLOAT_EQ(audio->Volume(a), 0.5f);
    audio->Pause(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPaused(a));
    audio->Resume(a);
    EXPECT_TRUE(audio->IsPlaying(a));
    audio->Stop(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_FALSE(audio->IsPaused(a));

    // Many channels: the mixer's pool grows with ours.
    std::vector<int> channels;
    for (int i = 0; i < 20; ++i) channels.push_back(audio->OpenChannel());
    audio->Play(channels.back(), request->Clip(), false);
    EXPECT_TRUE(audio->IsPlaying(channels.back()));
    audio->CloseChannel(channels.back());
    EXPECT_FALSE(audio->IsPlaying(channels.back()));
}

TEST(SdlAudio, FallsBackToSilenceWithOneLogLineWhenThereIsNoDevice) {
    AudioDriver driver("no_such_driver");
    std::vector<std::string> lines;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) lines.emplace_back(line);
    });
    auto audio = CreateAudioBackend(false);
    Log::SetCapture({});
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Name(), "null");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(CreateAudioBackend(true)->Name(), "null");
}

}  // namespace
}  // namespace engine
