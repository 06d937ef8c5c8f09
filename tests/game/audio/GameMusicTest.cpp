// What the game's music plays along the player's road, in the real first scene with the shipped tracks on
// the headless audio: the menu track on the first screen, the level tracks once it is left, the track going
// on through later scene changes, the pause while the app is out of sight, and music switched off.

#include <gtest/gtest.h>

#include "game/audio/SoundManager.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "tests/game/ui/GameUiFixture.h"
#include "tests/platform/audio/AudioTestContent.h"

namespace brittle::test {
namespace {

class GameMusicTest : public GameUiTest {
protected:
    ~GameMusicTest() override { engine::Application::inBackground = false; }

    SoundManager& music() { return *SoundManager::instance; }
    std::string Track() { return music().musicAudioSource->clipName(); }
    double Position() {
        return audio_test::AudioContent::audio().Position(music().musicAudioSource->channel());
    }
    // A scene change to the level screen (Next or Replay), run until the overlay and the music's fade
    // have both gone.
    void ChangeScene() {
        ScenesManager::LoadScene(ScenesManager::kLevelScene);
        Frame();
        ASSERT_GT(
            FramesUntil([&] { return !ScenesManager::isFadeShown() && !music().volumeTween.IsActive(); }), 0);
    }
};

TEST_F(GameMusicTest, TheFirstScreenPlaysTheMenuTrackAndLeavingItStartsTheLevelTracks) {
    Start();
    EXPECT_EQ(music().mode, SoundManager::Mode::Menu);
    EXPECT_EQ(Track(), "menu");
    EXPECT_TRUE(music().musicAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(music().musicAudioSource->volume(), 0.75f);

    // Leaving the first screen: the menu track fades out under the overlay, a level track follows.
    std::vector<int> changes;
    SoundManager::OnMusicChange.Add([&] { changes.push_back(SoundManager::currentMusicIndex()); });
    ScenesManager::LoadScene(ScenesManager::kLevelScene);
    ASSERT_GT(FramesUntil([&] { return music().mode == SoundManager::Mode::Level; }), 0);
    EXPECT_TRUE(ScenesManager::isFadeShown()) << "the switch begins under the overlay";
    EXPECT_TRUE(music().volumeTween.IsActive());
    EXPECT_EQ(FramesUntil([&] { return !changes.empty(); }), 18) << "0.3 s of fade-out on real time";
    EXPECT_TRUE(changes[0] == 1 || changes[0] == 2) << changes[0];
    Frame(2);  // the level track's load
    const std::string level = Track();
    EXPECT_TRUE(level == "level_1" || level == "level_2") << level;
    EXPECT_TRUE(music().musicAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(music().volume, 1.f);

    // Every later scene change leaves the level track playing on, never from its start.
    const double before = Position();
    ChangeScene();
    EXPECT_EQ(Track(), level);
    EXPECT_GT(Position(), before);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(music().mode, SoundManager::Mode::Level);

    // When it ends, the other level track follows (in turn: 1, 2, 1, ...).
    ASSERT_GT(FramesUntil([&] { return changes.size() == 2; }, 60 * 45), 0);
    EXPECT_EQ(changes[1], changes[0] == 1 ? 2 : 1);
    Frame(5);
    EXPECT_TRUE(music().musicAudioSource->isPlaying());
    EXPECT_NE(Track(), level);
}

TEST_F(GameMusicTest, MusicPausesWhileTheAppIsOutOfSight) {
    Start();
    Frame(30);
    engine::Application::inBackground = true;
    Frame();
    EXPECT_TRUE(music().paused);
    EXPECT_TRUE(music().musicAudioSource->isPaused());
    const double at = Position();
    Frame(60 * 42);  // longer than the track: no automatic advance while paused
    EXPECT_DOUBLE_EQ(Position(), at);
    EXPECT_EQ(Track(), "menu");
    engine::Application::inBackground = false;
    Frame();
    EXPECT_FALSE(music().paused);
    EXPECT_TRUE(music().musicAudioSource->isPlaying());
    EXPECT_NEAR(Position(), at + kFrame, 1e-9) << "on from where it stopped, no fade";
}

TEST_F(GameMusicTest, WithMusicSwitchedOffNothingPlaysButTheModeStillFollowsTheGame) {
    store->SetText(SoundManager::InfoKey(), "{\"se\":1,\"sv\":0.75,\"me\":0,\"mv\":0.75}");
    Start();
    EXPECT_FALSE(music().musicAudioSource->isPlaying());
    EXPECT_EQ(music().musicClip, nullptr) << "nothing is loaded";
    ChangeScene();
    EXPECT_EQ(music().mode, SoundManager::Mode::Level);
    EXPECT_FALSE(music().musicAudioSource->isPlaying());
    // Switched on (the settings window's switch): the level track the player would hear now.
    SoundManager::SetMusicEnabled(true);
    Frame(2);
    EXPECT_TRUE(music().musicAudioSource->isPlaying());
    EXPECT_NE(Track(), "menu");
    EXPECT_EQ(store->GetText(SoundManager::InfoKey()).value_or(""),
              "{\"se\":1,\"sv\":0.75,\"me\":1,\"mv\":0.75}");
}

}  // namespace
}  // namespace brittle::test
