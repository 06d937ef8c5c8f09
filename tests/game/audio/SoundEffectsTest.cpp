// The effect player: requests and loads, the growing pool and its reuse, the cache, unique requests, and
// the operations by clip name (stop, fade out, pause, unpause, mute).

#include <gtest/gtest.h>

#include "tests/game/audio/SoundFixture.h"

namespace brittle::test {
namespace {

using engine::AudioSource;
using engine::Ref;

class SoundEffectsTest : public SoundTest {
protected:
    SoundEffectsTest() { StartManager(); }
    SoundManager& m() { return *manager; }
    std::vector<Ref<AudioSource>>& pool() { return manager->soundAudioSources; }
    // Which pool sources play (P), stand paused (-), or neither (.), in pool order.
    std::string States() {
        std::string out;
        for (const auto& s : pool()) out += s->isPlaying() ? 'P' : s->isPaused() ? '-' : '.';
        return out;
    }
    // A plain request, not unique.
    void Play(std::string_view name) { SoundManager::PlaySoundFX(name, false); }
};

TEST_F(SoundEffectsTest, DisabledEffectsMakeNoRequestNoLoadAndNoSource) {
    SoundManager::SetSoundEnabled(false);
    Play("explosion");
    SoundManager::PlaySoundFX("explosion", true);
    EXPECT_TRUE(m().loadingSounds.empty());
    EXPECT_EQ(engine::Resources::PendingAssetLoads(), 0);
    Frame(5);
    EXPECT_TRUE(pool().empty());
    EXPECT_TRUE(m().sounds.empty());
}

TEST_F(SoundEffectsTest, FirstRequestLoadsThenLaterOnesPlayAtOnceOnTheFirstFreeSource) {
    Play("explosion");
    EXPECT_TRUE(m().loadingSounds.contains("explosion"));
    EXPECT_TRUE(pool().empty());
    Frame();
    ASSERT_EQ(States(), "P");
    EXPECT_EQ(pool()[0]->clipName(), "explosion");
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.75f);
    EXPECT_FALSE(pool()[0]->loop);
    EXPECT_TRUE(m().loadingSounds.empty());
    EXPECT_EQ(m().sounds.size(), 1u);

    Frame(6);
    Play("explosion");  // cached: plays inside the call, on a new source while the first one plays
    EXPECT_EQ(States(), "PP");
    Frame(int(60 * kExplosion) - 5);  // the first has ended, the second not yet
    EXPECT_EQ(States(), ".P");
    Play("explosion");
    EXPECT_EQ(States(), "PP");
    Frame(60);
    EXPECT_EQ(States(), "..");
    Play("explosion");  // the first source again once its playback has ended
    EXPECT_EQ(States(), "P.");
    // Every source is a component of the manager's object, besides the music source.
    EXPECT_EQ(m().gameObject().GetComponents<AudioSource>().size(), 3u);
}

TEST_F(SoundEffectsTest, ThreeHitsBeforeTheFirstLoadFinishesLoadThriceCacheOnceAndPlayThrice) {
    for (int i = 0; i < 3; ++i) Play("hit_wood_1");
    EXPECT_EQ(engine::Resources::PendingAssetLoads(), 3);
    EXPECT_EQ(m().loadingSounds.size(), 1u);
    Frame();
    EXPECT_EQ(m().sounds.size(), 1u);
    EXPECT_EQ(States(), "PPP");
    for (const auto& s : pool()) EXPECT_EQ(s->clip(), m().sounds["hit_wood_1"]);
    EXPECT_TRUE(m().loadingSounds.empty());
}

TEST_F(SoundEffectsTest, UniqueRequestsAreRefusedWhilePendingOrPlaying) {
    SoundManager::PlaySoundFX("explosion", true);
    SoundManager::PlaySoundFX("explosion", true);
    EXPECT_EQ(engine::Resources::PendingAssetLoads(), 1);
    Frame();
    EXPECT_EQ(States(), "P");
    SoundManager::PlaySoundFX("explosion", true);
    EXPECT_EQ(States(), "P");
    Play("explosion");  // not unique: a second copy
    EXPECT_EQ(States(), "PP");
    Frame(60);
    SoundManager::PlaySoundFX("explosion", true);  // nothing plays it any more
    EXPECT_EQ(States(), "P.");
}

TEST_F(SoundEffectsTest, MutedEffectsPlayAtZeroAndTheVolumeFollowsTheSettings) {
    Play("explosion");
    Frame();
    SoundManager::MuteSoundFX();
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.f);
    Play("explosion");
    EXPECT_FLOAT_EQ(pool()[1]->volume(), 0.f);
    SoundManager::SetSoundVolume(0.5f);  // stored, but silent while muted
    EXPECT_FLOAT_EQ(pool()[1]->volume(), 0.f);
    SoundManager::UnmuteSoundFX();
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(pool()[1]->volume(), 0.5f);
    EXPECT_EQ(States(), "PP");
    SoundManager::SetSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.25f);
    EXPECT_FLOAT_EQ(pool()[1]->volume(), 0.25f);
    // Turning effects off lets the playing ones finish.
    SoundManager::SetSoundEnabled(false);
    EXPECT_EQ(States(), "PP");
}

TEST_F(SoundEffectsTest, PausedSourcesAreHeldAndNeverHandedOutUntilResumed) {
    Play("explosion");
    Play("hit_wood_1");
    Frame();
    Play("explosion");
    ASSERT_EQ(States(), "PPP");
    Frame(int(60 * kHit) + 2);  // the hit has ended
    ASSERT_EQ(States(), "P.P");

    SoundManager::PauseAllSoundFX();
    EXPECT_EQ(States(), "-.-");
    ASSERT_EQ(m().pausedAudioSources.size(), 2u);
    EXPECT_EQ(m().pausedAudioSources[0], pool()[0]);
    EXPECT_EQ(m().pausedAudioSources[1], pool()[2]);
    Frame(120);
    EXPECT_EQ(States(), "-.-");
    Play("explosion");  // the free source, not a paused one
    Play("explosion");  // none free: the pool grows
    EXPECT_EQ(States(), "-P-P");

    SoundManager::UnpauseAllSoundFX();
    EXPECT_TRUE(m().pausedAudioSources.empty());
    EXPECT_EQ(States(), "PPPP");

    // One by one, by clip name: the first playing source of the clip, then the first paused one.
    SoundManager::PauseSoundFX("explosion");
    SoundManager::PauseSoundFX("explosion");
    SoundManager::PauseSoundFX("nothing_by_that_name");
    EXPECT_EQ(States(), "--PP");
    SoundManager::UnpauseSoundFX("explosion");
    EXPECT_EQ(States(), "P-PP");
    ASSERT_EQ(m().pausedAudioSources.size(), 1u);
    EXPECT_EQ(m().pausedAudioSources[0], pool()[1]);
}

TEST_F(SoundEffectsTest, StopAndFadeOutReleaseAPausedSourceAndEndThePlayingOne) {
    Play("explosion");
    Frame();
    Play("explosion");
    Play("explosion");
    SoundManager::PauseSoundFX("explosion");
    ASSERT_EQ(States(), "-PP");
    SoundManager::StopSoundFX("explosion");
    EXPECT_TRUE(m().pausedAudioSources.empty());
    EXPECT_EQ(States(), "..P");
    SoundManager::StopSoundFX("hit_wood_1");  // no source of that clip: nothing
    EXPECT_EQ(States(), "..P");

    Play("explosion");
    SoundManager::PauseSoundFX("explosion");
    ASSERT_EQ(States(), "-.P");
    SoundManager::FadeOutSoundFX("explosion", 0.2f);
    EXPECT_TRUE(m().pausedAudioSources.empty());
    Frame(6);  // half way, linear on game time
    EXPECT_NEAR(pool()[2]->volume(), 0.375f, 0.01f);
    EXPECT_EQ(States(), "..P");
    Frame(6);
    EXPECT_EQ(States(), "...");
    // The faded source plays the next effect at the effect volume.
    Play("explosion");
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.75f);
}

TEST_F(SoundEffectsTest, AFadeOutDoesNotReachTheSourcesNextEffect) {
    Play("hit_wood_1");
    Frame(int(60 * kHit) - 3);
    SoundManager::FadeOutSoundFX("hit_wood_1", 1.f);
    Frame(5);  // the hit ends by itself, mid-fade
    ASSERT_EQ(States(), ".");
    Play("hit_wood_1");
    Frame(3);
    EXPECT_EQ(States(), "P");
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.75f);
}

TEST_F(SoundEffectsTest, AMissingEffectIsCachedEmptyAndPlaysSilenceOnASource) {
    audio_test::LogLines log;
    Play("no_such_effect");
    Frame();
    ASSERT_TRUE(m().sounds.contains("no_such_effect"));
    EXPECT_TRUE(m().sounds["no_such_effect"]->IsEmpty());
    EXPECT_EQ(States(), ".");
    EXPECT_EQ(log.lines.size(), 1u);
    Play("no_such_effect");  // not looked up again
    EXPECT_EQ(engine::Resources::PendingAssetLoads(), 0);
    EXPECT_EQ(States(), ".");
    Frame();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SoundEffectsTest, ALoadFinishingWhileDisabledPlaysNothingAndKeepsItsRequestPending) {
    Play("explosion");
    SoundManager::SetSoundEnabled(false);
    Frame();
    EXPECT_TRUE(pool().empty());
    EXPECT_EQ(m().sounds.size(), 1u);
    EXPECT_TRUE(m().loadingSounds.contains("explosion"));
    SoundManager::SetSoundEnabled(true);
    SoundManager::PlaySoundFX("explosion", true);  // refused: a request of the name is pending
    EXPECT_TRUE(pool().empty());
    Play("explosion");  // plays at once and clears the pending request
    EXPECT_EQ(States(), "P");
    EXPECT_TRUE(m().loadingSounds.empty());
}

}  // namespace
}  // namespace brittle::test
