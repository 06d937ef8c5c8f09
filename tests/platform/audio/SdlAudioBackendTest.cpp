// The SDL mixer backend on SDL's "dummy" audio driver (no device is opened; the mixer runs as on a real
// one), and the factory's fall-back when no driver works.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdlAudioBackend.h"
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
    EXPECT_NEAR(request->Clip()->Length(), 40.0, 0.01)
        << "converted from the file's 22.05 kHz to the device's rate";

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

// Sets or clears an environment variable for one test and puts the old value back.
class Environment {
public:
    Environment(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHad = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        if (mHad)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    bool mHad = false;
};

// A machine with no sound server and no sound card: no audio library is asked (ALSA would print a dozen
// lines of its own on the terminal), and the game says so in its one line.
TEST(SdlAudio, WithNothingToOpenNoLibraryPrintsAndTheGameWarnsOnce) {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) GTEST_SKIP() << "this machine has a sound card";
    const std::string runtime = testing::TempDir() + "/brittle-no-sound-server";
    std::filesystem::create_directories(runtime);
    Environment driver("SDL_AUDIODRIVER", nullptr), server("PULSE_SERVER", nullptr),
        run("XDG_RUNTIME_DIR", runtime.c_str());
    std::vector<std::string> lines;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) lines.emplace_back(line);
    });
    // What reaches the terminal while the device is looked for.
    const std::string printed = testing::TempDir() + "/brittle-audio-stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* file = std::fopen(printed.c_str(), "w");
    dup2(fileno(file), 2);
    auto audio = CreateAudioBackend(false);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    Log::SetCapture({});
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Name(), "null");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound server or sound card"), std::string::npos) << lines[0];
    std::ifstream in(printed);
    std::string line, other;
    while (std::getline(in, line))
        if (line.find("brittle: ") != 0) other += line + "\n";
    EXPECT_EQ(other, "") << "only the game's own lines";
}

}  // namespace
}  // namespace engine
