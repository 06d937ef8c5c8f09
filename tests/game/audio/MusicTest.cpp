// The music player: loading on demand, the fades, the automatic advance, the steps through the tracks of
// each mode, pausing and muting.

#include <gtest/gtest.h>

#include "game/audio/SoundNames.h"
#include "platform/core/Random.h"
#include "tests/game/audio/SoundFixture.h"

namespace brittle::test {
namespace {

class MusicTest : public SoundTest {
protected:
    // The manager with the menu track playing at full fade factor.
    SoundManager& StartWithMenuMusic() {
        SoundManager& m = StartManager();
        SoundManager::PlayMusic(0);
        Frame();
        EXPECT_TRUE(m.musicAudioSource->isPlaying());
        return m;
    }
    // The music channel's position into the track, seconds.
    double Position() { return audio().Position(manager->musicAudioSource->channel()); }
};

TEST_F(MusicTest, ATrackIsLoadedOnDemandAndPlaysAtTheMusicVolume) {
    SoundManager& m = StartManager();
    int changes = 0;
    SoundManager::OnMusicChange.Add([&] { ++changes; });
    SoundManager::PlayMusic(0);
    EXPECT_TRUE(m.started);
    EXPECT_TRUE(m.loading);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(m.musicAudioSource->isPlaying());
    Frame();  // the load completes at the start of the next frame
    EXPECT_FALSE(m.loading);
    ASSERT_NE(m.musicClip, nullptr);
    EXPECT_EQ(m.musicAudioSource->clipName(), "menu");
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(m.volume, 1.f);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.75f);
    EXPECT_EQ(SoundManager::currentMusicInfo()->name, "menu");
}

TEST_F(MusicTest, WhileDisabledPlayMusicOnlyMovesTheIndex) {
    SoundManager& m = StartManager();
    SoundManager::SetMusicEnabled(false);
    int changes = 0;
    SoundManager::OnMusicChange.Add([&] { ++changes; });
    SoundManager::PlayMusic(2);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine::Resources::PendingAssetLoads(), 0);
    Frame(120);
    EXPECT_FALSE(m.loading);
    EXPECT_EQ(m.musicClip, nullptr);
    EXPECT_FALSE(m.musicAudioSource->isPlaying());
    EXPECT_EQ(changes, 1);  // no automatic advance while disabled
}

TEST_F(MusicTest, LevelTracksFollowEachOtherAndWrapToTrackOne) {
    SoundManager& m = StartWithMenuMusic();
    engine::Random::InitState(7);
    std::vector<int> played;
    SoundManager::OnMusicChange.Add([&] { played.push_back(SoundManager::currentMusicIndex()); });
    SoundManager::PlayLevelMusic();
    EXPECT_EQ(m.mode, SoundManager::Mode::Level);
    // The menu track fades out over 0.3 s of real time first.
    Frame(9);
    EXPECT_NEAR(m.volume, 0.5f, 0.02f);
    EXPECT_NEAR(m.musicAudioSource->volume(), 0.75f * m.volume, 1e-5);
    EXPECT_TRUE(played.empty());
    Frame(10);
    ASSERT_EQ(played.size(), 1u);
    const int first = played[0];
    EXPECT_TRUE(first == 1 || first == 2) << first;
    // Then each ended track is followed by the next one; after the last comes track 1, never the menu.
    Frame(int(60 * 3 * (kLevel1 + kLevel2)));
    ASSERT_GE(played.size(), 5u);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_EQ(played[i], played[i - 1] == 2 ? 1 : 2) << i;
    EXPECT_TRUE(m.musicAudioSource->isPlaying() || m.loading);
}

TEST_F(MusicTest, InMenuModeTheMenuTrackStartsAgainWithoutReloading) {
    SoundManager& m = StartWithMenuMusic();
    std::vector<int> played;
    SoundManager::OnMusicChange.Add([&] { played.push_back(SoundManager::currentMusicIndex()); });
    const auto clip = m.musicClip;
    const int frames = FramesUntil([&] { return !played.empty(); });
    // Ended after 0.5 s of game time; started again at the next physics step, from its start.
    EXPECT_NEAR(frames, 30, 2);
    EXPECT_EQ(played, std::vector<int>{0});
    EXPECT_EQ(m.musicClip, clip);
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    EXPECT_LT(Position(), 0.05);
}

TEST_F(MusicTest, StepsThroughTheTracksOfEachMode) {
    enum Op { Next, Prev };
    struct Case {
        SoundManager::Mode mode;
        int tracks, from;
        Op op;
        int expected;
    } cases[] = {
        {SoundManager::Mode::Level, 3, 1, Next, 2}, {SoundManager::Mode::Level, 3, 2, Next, 1},
        {SoundManager::Mode::Level, 3, 2, Prev, 1}, {SoundManager::Mode::Level, 3, 1, Prev, 2},
        {SoundManager::Mode::Level, 3, 0, Next, 1}, {SoundManager::Mode::Level, 3, 0, Prev, 2},
        {SoundManager::Mode::Menu, 3, 2, Next, 0},  {SoundManager::Mode::Menu, 3, 1, Prev, 0},
        {SoundManager::Mode::Level, 1, 0, Next, 0}, {SoundManager::Mode::Level, 1, 0, Prev, 0},
    };
    SoundManager& m = StartManager();
    SoundManager::SetMusicEnabled(false);  // the index moves, nothing loads
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", " << c.tracks << " tracks, from "
                                        << c.from << (c.op == Next ? " next" : " prev"));
        SoundManager::musicInfos.resize(size_t(c.tracks), MusicInfo{"level_1"});
        m.mode = c.mode;
        SoundManager::PlayMusic(c.from);
        ASSERT_EQ(SoundManager::currentMusicIndex(), c.from);
        c.op == Next ? SoundManager::PlayNextMusic() : SoundManager::PlayPrevMusic();
        EXPECT_EQ(SoundManager::currentMusicIndex(), c.expected);
    }
}

TEST_F(MusicTest, LevelMusicWithOnlyTheMenuTrackStaysOnIt) {
    SoundManager& m = StartManager();
    SoundManager::musicInfos.resize(1);
    SoundManager::PlayLevelMusic();
    Frame(20);
    EXPECT_EQ(SoundManager::currentMusicIndex(), 0);
    Frame();
    EXPECT_EQ(m.musicAudioSource->clipName(), "menu");
    EXPECT_TRUE(m.musicAudioSource->isPlaying());

    // Without any track nothing plays and nothing breaks.
    SoundManager::musicInfos.clear();
    SoundManager::StopMusic(true);
    Frame(20);
    SoundManager::PlayLevelMusic();
    SoundManager::PlayNextMusic();
    SoundManager::PlayMenuMusic();
    Frame(60);
    EXPECT_EQ(SoundManager::currentMusicInfo(), nullptr);
    EXPECT_FALSE(m.musicAudioSource->isPlaying());
}

TEST_F(MusicTest, StopMusicFadesOutPausesAndTheAdvancePlaysTheMenuTrackFromItsStart) {
    SoundManager& m = StartWithMenuMusic();
    Frame(10);
    SoundManager::StopMusic(false);
    // Real time: the fade ignores the time scale.
    engine::Time::SetTimeScale(0.5f);
    Frame(9);
    EXPECT_NEAR(m.volume, 0.5f, 0.02f);
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    const int frames = FramesUntil([&] { return !m.volumeTween.IsActive(); });
    EXPECT_EQ(frames, 9);
    EXPECT_FLOAT_EQ(m.volume, 0.f);
    EXPECT_TRUE(m.musicAudioSource->isPaused());
    EXPECT_NE(m.musicClip, nullptr);
    // Music is still enabled: the next physics step plays the menu track again, from the start.
    Frame();
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    EXPECT_LT(Position(), 0.02);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.75f);
}

TEST_F(MusicTest, StopMusicWithClearLetsGoOfTheTrack) {
    SoundManager& m = StartWithMenuMusic();
    SoundManager::SetMusicEnabled(false);  // StopMusic(false); then clear on top of it
    SoundManager::StopMusic(true);
    Frame(19);
    EXPECT_FALSE(m.volumeTween.IsActive());
    EXPECT_EQ(m.musicClip, nullptr);
    EXPECT_EQ(m.musicAudioSource->clip(), nullptr);
    EXPECT_FALSE(m.musicAudioSource->isPlaying());
    EXPECT_FALSE(m.musicAudioSource->isPaused());
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1);  // nothing holds the menu track any more
}

TEST_F(MusicTest, PlayingAgainDuringAFadeOutFadesBackUp) {
    SoundManager& m = StartWithMenuMusic();
    SoundManager::StopMusic(false);
    Frame(9);
    SoundManager::PlayMusic();
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    const float from = m.volume;
    Frame(9);
    EXPECT_GT(m.volume, from);
    Frame(10);
    EXPECT_FLOAT_EQ(m.volume, 1.f);
    EXPECT_FALSE(m.volumeTween.IsActive());
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.75f);
}

TEST_F(MusicTest, PauseMusicHoldsTheTrackUntilUnpaused) {
    SoundManager& m = StartWithMenuMusic();
    Frame(6);
    SoundManager::PauseMusic();
    EXPECT_TRUE(m.paused);
    const double at = Position();
    Frame(120);  // no automatic advance while paused
    EXPECT_TRUE(m.musicAudioSource->isPaused());
    EXPECT_DOUBLE_EQ(Position(), at);
    SoundManager::UnpauseMusic();
    EXPECT_FALSE(m.paused);
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    EXPECT_DOUBLE_EQ(Position(), at);
    // Pausing needs music that plays, and enabled.
    SoundManager::SetMusicEnabled(false);
    Frame(20);
    SoundManager::PauseMusic();
    EXPECT_FALSE(m.paused);
}

TEST_F(MusicTest, MuteSilencesAtOnceAndUnmuteRestoresTheFadeReached) {
    SoundManager& m = StartWithMenuMusic();
    SoundManager::StopMusic(false);
    Frame(6);
    SoundManager::MuteMusic();
    EXPECT_TRUE(SoundManager::musicMuted);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.f);
    Frame(3);  // the fade goes on, silent
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.f);
    SoundManager::UnmuteMusic();
    EXPECT_GT(m.volume, 0.f);
    EXPECT_LT(m.volume, 1.f);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), m.volume * 0.75f);
}

TEST_F(MusicTest, TheMusicDucksUnderTheWinFanfareAndComesBackAfterIt) {
    constexpr double kFanfare = 1.0;
    content.Sound("win", kFanfare);
    content.Music("menu", 10.0);  // longer than the duck: no track change under it
    SoundManager& m = StartWithMenuMusic();
    SoundManager::PlaySoundFX(SoundNames::Win);
    Frame();  // the fanfare's load completes and it starts: the duck begins
    ASSERT_TRUE(m.volumeTween.IsActive());
    // Real time, as every music fade: the game's time scale does not stretch it.
    engine::Time::SetTimeScale(0.25f);
    Frame(int(SoundManager::kDuckSeconds * 60));
    EXPECT_NEAR(m.volume, SoundManager::kDuckVolume, 1e-4);
    EXPECT_NEAR(m.musicAudioSource->volume(), SoundManager::kDuckVolume * 0.75f, 1e-4) << "the volume rule";
    Frame(int((kFanfare - SoundManager::kDuckSeconds) * 60) - 1);  // down while the fanfare sounds
    EXPECT_NEAR(m.volume, SoundManager::kDuckVolume, 1e-4);
    Frame(int(SoundManager::kUnduckSeconds * 30));  // halfway back up
    EXPECT_GT(m.volume, SoundManager::kDuckVolume + 0.2f);
    EXPECT_LT(m.volume, 0.9f);
    Frame(int(SoundManager::kUnduckSeconds * 30) + 2);
    EXPECT_FLOAT_EQ(m.volume, 1.f);
    EXPECT_FALSE(m.volumeTween.IsActive());
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.75f);
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
}

TEST_F(MusicTest, ADuckLeavesAFadeThatRunsAndSilentMusicAlone) {
    content.Sound("win", 1.0);
    content.Sound("coins", 1.0);
    SoundManager& m = StartWithMenuMusic();
    // Other effects do not duck.
    SoundManager::PlaySoundFX(SoundNames::Coins);
    Frame();
    EXPECT_FALSE(m.volumeTween.IsActive());
    // A track change fades out and then plays the level track: the fanfare does not stop it.
    engine::Random::InitState(3);
    SoundManager::PlayLevelMusic();
    Frame(3);
    SoundManager::PlaySoundFX(SoundNames::Win);
    const int frames = FramesUntil([&] { return m.musicClip && m.musicAudioSource->clipName() != "menu"; });
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 25);
    EXPECT_FLOAT_EQ(m.volume, 1.f);
    // With music off there is nothing to duck, and it stays off.
    SoundManager::SetMusicEnabled(false);
    Frame(30);
    SoundManager::DuckMusic(1.f);
    EXPECT_FALSE(m.volumeTween.IsActive());
    EXPECT_FALSE(m.musicAudioSource->isPlaying());
}

}  // namespace
}  // namespace brittle::test
