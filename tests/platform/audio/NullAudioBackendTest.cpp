#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/NullAudioBackend.h"

namespace engine {
namespace {

// A clip of a given length without samples behind it: the null backend only needs the length.
std::shared_ptr<const AudioClip> Clip(double seconds, const char* name = "clip") {
    return std::make_shared<const AudioClip>(name, seconds, std::make_shared<int>(0));
}

class NullAudio : public testing::Test {
protected:
    NullAudioBackend audio;
    int channel = audio.OpenChannel();
};

TEST_F(NullAudio, PlaysForTheClipsLengthOnTheGameClock) {
    audio.Play(channel, Clip(1.0), false);
    EXPECT_TRUE(audio.IsPlaying(channel));
    // Frame by frame at 0.25 s: playing through 1 s of game time, stopped once it has passed.
    const bool expected[] = {true, true, true, false, false};
    for (int frame = 0; frame < 5; ++frame) {
        audio.Update(0.25);
        EXPECT_EQ(audio.IsPlaying(channel), expected[frame]) << "after frame " << frame;
    }
    EXPECT_DOUBLE_EQ(audio.Position(channel), 0.0);
}

TEST_F(NullAudio, PausedChannelsDoNotAdvance) {
    audio.Play(channel, Clip(1.0), false);
    audio.Update(0.5);
    audio.Pause(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));
    EXPECT_TRUE(audio.IsPaused(channel));
    audio.Update(10.0);
    audio.Resume(channel);
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_DOUBLE_EQ(audio.Position(channel), 0.5);
    audio.Update(0.4);
    EXPECT_TRUE(audio.IsPlaying(channel));
    audio.Update(0.1);
    EXPECT_FALSE(audio.IsPlaying(channel));
    // Pause and resume do nothing outside their states.
    audio.Resume(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));
    audio.Pause(channel);
    EXPECT_FALSE(audio.IsPaused(channel));
}

TEST_F(NullAudio, LoopingNeverEndsAndStopEndsAnything) {
    audio.Play(channel, Clip(0.3), true);
    for (int i = 0; i < 100; ++i) audio.Update(0.1);
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_NEAR(audio.Position(channel), 0.1, 1e-9);  // 10 s = 33 loops and 0.1 s
    audio.Stop(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));
    audio.Play(channel, Clip(1.0), false);
    audio.Pause(channel);
    audio.Stop(channel);
    EXPECT_FALSE(audio.IsPaused(channel));
    audio.Resume(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudio, PlayRestartsFromTheStartAndEmptyClipsPlayNothing) {
    audio.Play(channel, Clip(1.0), false);
    audio.Update(0.75);
    audio.Pause(channel);
    audio.Play(channel, Clip(1.0), false);
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_DOUBLE_EQ(audio.Position(channel), 0.0);

    audio.Play(channel, std::make_shared<const AudioClip>("missing"), true);
    EXPECT_FALSE(audio.IsPlaying(channel));
    ASSERT_NE(audio.ChannelClip(channel), nullptr);
    EXPECT_EQ(audio.ChannelClip(channel)->Name(), "missing");
    audio.Play(channel, nullptr, false);
    EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST_F(NullAudio, VolumeIsClampedAndKeptWhilePlaying) {
    EXPECT_FLOAT_EQ(audio.Volume(channel), 1.f);
    audio.SetVolume(channel, 0.4f);
    audio.Play(channel, Clip(1.0), false);
    EXPECT_FLOAT_EQ(audio.Volume(channel), 0.4f);
    audio.SetVolume(channel, 3.f);
    EXPECT_FLOAT_EQ(audio.Volume(channel), 1.f);
    audio.SetVolume(channel, -1.f);
    EXPECT_FLOAT_EQ(audio.Volume(channel), 0.f);
}

TEST(NullAudioPool, GrowsOnDemandAndReusesClosedChannels) {
    NullAudioBackend audio;
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(audio.OpenChannel());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(audio.ChannelCount(), 8);
    EXPECT_EQ(audio.OpenChannel(), 8);
    EXPECT_EQ(audio.ChannelCount(), 16);

    // A closed channel is stopped, forgets its clip and volume, and is the next one handed out.
    audio.Play(3, Clip(5.0), true);
    audio.SetVolume(3, 0.2f);
    audio.CloseChannel(3);
    EXPECT_FALSE(audio.IsOpen(3));
    audio.Play(3, Clip(5.0), false);  // a closed id ignores everything
    EXPECT_FALSE(audio.IsPlaying(3));
    EXPECT_EQ(audio.OpenChannel(), 3);
    EXPECT_FALSE(audio.IsPlaying(3));
    EXPECT_EQ(audio.ChannelClip(3), nullptr);
    EXPECT_FLOAT_EQ(audio.Volume(3), 1.f);
    EXPECT_EQ(audio.OpenChannel(), 9);

    // Other channels are untouched by one's play and close; invalid ids read as stopped.
    audio.Play(0, Clip(1.0), false);
    audio.CloseChannel(1);
    EXPECT_TRUE(audio.IsPlaying(0));
    for (int bad : {-1, 99}) {
        audio.Play(bad, Clip(1.0), false);
        audio.Update(0.1);
        EXPECT_FALSE(audio.IsPlaying(bad));
        audio.CloseChannel(bad);
    }
}

}  // namespace
}  // namespace engine
