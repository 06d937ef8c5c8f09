// Audio sources on the engine's frame loop with the null backend: playing on the game clock, channels per
// source, clips loaded by resource path in a later frame, the volume tween, and the headless fallback.

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTween.h"
#include "tests/platform/audio/AudioTestContent.h"
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using audio_test::AudioContent;
using audio_test::LogLines;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        content.Sound("beep", 0.25);
        content.Music("loop", 0.5);
    }
    // Frames until the clip request is done; the request is made in the frame before the first one run.
    std::shared_ptr<const AudioClip> Loaded(std::string_view path) {
        auto request = AudioClips::LoadAsync(path);
        engine.RunFrame(Engine::kDefaultFrameTime);
        EXPECT_TRUE(request.isDone()) << path;
        return request.result();
    }

    Engine engine;
    AudioContent content;
};

// Records in which frame a routine waiting on a clip request resumed, and what it got.
class ClipWaiter : public Behaviour<ClipWaiter> {
public:
    int resumedFrame = -1;
    std::shared_ptr<const AudioClip> clip;
    void Begin(std::string path) { StartRoutine(Wait(std::move(path))); }

private:
    Routine Wait(std::string path) {
        AssetRequest<AudioClip> request = AudioClips::LoadAsync(path);
        co_await request;
        resumedFrame = Time::frameCount();
        clip = request.result();
    }
};

TEST_F(AudioSourceTest, ClipsLoadByResourcePathAndCompleteInTheNextFrame) {
    auto waiter = GameObject::Create("Waiter")->AddComponent<ClipWaiter>();
    engine.RunFrame(Engine::kDefaultFrameTime);  // frame 1
    waiter->Begin("Sounds/beep");                // asked between frames 1 and 2: ready in frame 2
    EXPECT_EQ(Resources::PendingAssetLoads(), 1);
    engine.RunFrame(Engine::kDefaultFrameTime);
    EXPECT_EQ(waiter->resumedFrame, 2);
    ASSERT_NE(waiter->clip, nullptr);
    EXPECT_EQ(waiter->clip->Name(), "beep");
    EXPECT_FALSE(waiter->clip->IsEmpty());
    EXPECT_DOUBLE_EQ(waiter->clip->Length(), 0.25);
    EXPECT_EQ(Resources::PendingAssetLoads(), 0);

    // "Music/" maps to music/*.wav; a loaded clip is cached and shared.
    auto loop = Loaded("Music/loop");
    EXPECT_EQ(loop->Name(), "loop");
    EXPECT_DOUBLE_EQ(loop->Length(), 0.5);
    EXPECT_EQ(Loaded("Sounds/beep"), waiter->clip);
    EXPECT_EQ(AudioClips::FileOf("Sounds/beep"), "sounds/beep.wav");
}

TEST_F(AudioSourceTest, MissingOrRefusedClipsGiveEmptyClipsWithALogLine) {
    LogLines log;
    for (const char* path : {"Sounds/nothing_here", "Sounds/../../etc/passwd", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        log.lines.clear();
        auto clip = Loaded(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsEmpty());
        EXPECT_EQ(clip->Length(), 0.0);
        EXPECT_EQ(log.lines.size(), 1u);
        // It plays nothing and reads as stopped.
        auto source = GameObject::Create("S")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheGameClock) {
    auto clip = Loaded("Sounds/beep");
    auto source = GameObject::Create("S")->AddComponent<AudioSource>();
    source->SetClip(clip);
    EXPECT_EQ(source->clipName(), "beep");
    source->Play();
    // 0.25 s at 1/60 s a frame: playing through the 15th frame's advance, stopped after it.
    int frames = 0;
    while (source->isPlaying() && frames < 100) {
        engine.RunFrame(Engine::kDefaultFrameTime);
        ++frames;
    }
    EXPECT_EQ(frames, 15);

    // Game time stops with the time scale, and the clip with it.
    source->Play();
    Time::SetTimeScale(0);
    engine.RunFrames(60);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(1);

    // Pause holds it; UnPause goes on; SetClip to another clip stops it; deactivating stops it.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    engine.RunFrames(60);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(Loaded("Music/loop"));
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    engine.RunFrames(120);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, EverySourceHasAChannelOfItsOwnAndThePoolGrows) {
    auto clip = Loaded("Sounds/beep");
    auto go = GameObject::Create("Many");
    std::vector<Ref<AudioSource>> sources;
    for (int i = 0; i < 10; ++i) {
        sources.push_back(go->AddComponent<AudioSource>());
        sources.back()->SetClip(clip);
        sources.back()->SetVolume(0.1f * float(i));
        sources.back()->Play();
    }
    EXPECT_EQ(AudioContent::audio().ChannelCount(), 16);  // 8, doubled when the ninth was opened
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sources[i]->channel(), i);
        EXPECT_TRUE(sources[i]->isPlaying());
        EXPECT_FLOAT_EQ(AudioContent::audio().Volume(sources[i]->channel()), 0.1f * float(i));
    }
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->isPlaying());
    EXPECT_TRUE(sources[4]->isPlaying());

    // A destroyed source gives its channel back, stopped: the next source takes it.
    Destroy(Ref<Object>(sources[2]));
    engine.RunFrame(Engine::kDefaultFrameTime);
    EXPECT_FALSE(AudioContent::audio().IsOpen(2));
    auto next = go->AddComponent<AudioSource>();
    EXPECT_EQ(next->channel(), 2);
    EXPECT_FALSE(next->isPlaying());

    // A copy has the settings and a channel of its own.
    sources[5]->loop = true;
    Ref<GameObject> copy = Instantiate(Ref<GameObject>(go));
    ASSERT_TRUE(copy);
    auto copies = copy->GetComponents<AudioSource>();
    ASSERT_EQ(copies.size(), 10u);
    EXPECT_NE(copies[4]->channel(), sources[5]->channel());
    EXPECT_TRUE(copies[4]->loop);
    EXPECT_FLOAT_EQ(copies[4]->volume(), 0.5f);
    EXPECT_EQ(copies[4]->clip(), clip);
}

TEST_F(AudioSourceTest, VolumeTweenFadesTheSourceAndDiesWithIt) {
    auto source = GameObject::Create("S")->AddComponent<AudioSource>();
    source->SetVolume(1.f);
    Tween fade = Tweens::Fade(source, 0.f, 0.5f);
    engine.RunFrames(15);  // 0.25 s of 0.5 s, linear
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4);
    EXPECT_NEAR(AudioContent::audio().Volume(source->channel()), 0.5f, 1e-4);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(source->volume(), 0.f);
    EXPECT_FALSE(fade.IsActive());

    Tween again = Tweens::Fade(source, 1.f, 1.f);
    engine.RunFrames(3);
    Destroy(Ref<Object>(source->gameObject()));
    engine.RunFrames(2);
    EXPECT_FALSE(again.IsActive());
}

TEST(AudioDevicesFallback, ABareEngineGetsTheHeadlessPairWithOneWarning) {
    Engine engine;
    LogLines log;
    EXPECT_FALSE(AudioDevices::IsInstalled());
    auto source = GameObject::Create("S")->AddComponent<AudioSource>();
    EXPECT_TRUE(AudioDevices::IsInstalled());
    EXPECT_EQ(AudioDevices::backend().Name(), "null");
    EXPECT_NE(dynamic_cast<RecordingHaptics*>(&AudioDevices::haptics()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);

    // A new Install makes the old channel invalid; the source reopens one on the new backend.
    AudioDevices::InstallForRun(true);
    EXPECT_EQ(source->channel(), 0);
    source->Play();
    EXPECT_TRUE(AudioDevices::backend().IsOpen(0));
    EXPECT_EQ(AudioDevices::backend().ChannelCount(), 8);
}

}  // namespace
