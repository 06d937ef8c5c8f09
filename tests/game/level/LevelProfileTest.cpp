// What a decided level leaves behind: the profile in the SQLite store (the find on the first win only,
// coins by the accrual mode, the best time in whole seconds, the level order advanced; nothing after a
// loss) and the analytics client's events.

#include <gtest/gtest.h>

#include <array>

#include "game/core/GameSettings.h"
#include "game/level/Bomb.h"
#include "platform/ui/Text.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::RecordingAnalytics;

// Plays levels to a win or a loss through the fixture, then compares the profile in memory, the
// text in the store and the recorded analytics events with values taken before the result. WinAt
// chooses the frame of the win, so that the stored whole seconds can be predicted, and
// StoredProfile takes a snapshot for the case in which nothing may change. The tests read coins,
// level index and find before they play, because a win moves all of them.
class LevelProfileTest : public test::LevelPlayTest {
protected:
    // Every part broken between two frames once `seconds` of play have passed (to the frame before), so
    // the level is decided in the first frame at or after it.
    void WinAt(double seconds) {
        // Rounds up to the first frame at or after `seconds` and stops one short, since a break
        // made between frames is judged at the end of the next. From elapsed 0, 12.9 s gives
        // 825.6, rounded up to 826, less one: 825 frames, and the win falls in frame 826, at
        // 12.90625 s. If that moment is already past, no frame is run first and the win comes in
        // the very next one.
        const int frames = int(std::ceil((seconds - Elapsed()) * 64.0)) - 1;
        if (frames > 0) Frame(frames);
        BreakNow(Unbroken());
        Frame();
        ASSERT_TRUE(level->completed);
    }
    static std::array<std::string, 5> StoredProfile() {
        std::array<std::string, 5> out;
        int i = 0;
        // A missing key reads as "<absent>", so a key that a loss created or removed would show up
        // in the comparison as well as a changed one.
        for (const char* key :
             {"Profile.Info", "Profile.Levels", "Profile.Hammers", "Profile.Treasures", "Profile.Gems"})
            out[size_t(i++)] = engine::Store().GetString(key, "<absent>");
        return out;
    }
};

// Each mode is played as two wins of one level: a first win, then a faster replay. Only the coins
// may differ between the modes, so everything else is expected to be the same in both passes.
TEST_F(LevelProfileTest, AWinCreditsTheFindOnlyTheFirstTimeAndCoinsByTheAccrualMode) {
    for (CoinAccrualMode mode : {CoinAccrualMode::FirstTime, CoinAccrualMode::Always}) {
        SCOPED_TRACE(mode == CoinAccrualMode::Always ? "coins at every win" : "coins at the first win");
        // The override lasts until the end of this pass, so it covers the profile's set-up as well
        // as both wins.
        GameSettings::ScopedTestOverride settings(LevelsOrderMode::Randomized,
                                                  LevelsRandomizerMode::LoadFromFile, mode);
        engine::Store().DeleteKey("Profile.Info");  // a fresh player for each mode
        engine::Store().DeleteKey("Profile.Levels");
        engine::Store().DeleteKey("Profile.Treasures");
        Profile::Init();
        PlayLevel(LevelKind::Regular);
        LevelProfile& record = *Profile::currentLevel;
        const LevelInfo& info = record.info;
        TreasureProfile* find = Profile::GetTreasure(info.treasureId);
        ASSERT_TRUE(find);
        const int index = Profile::currentLevelIndex();
        // Level numbers shown to the player and sent to analytics count from 1, while the index
        // counts from 0: index 4 is "5".
        const std::string number = std::to_string(index + 1);
        EXPECT_EQ(level->title->text(), "Level " + number);
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(analytics->events.back(), (RecordingAnalytics::Event{false, number, false, 0}));
        // The baseline for both wins. If the level pays 10, the replay must leave coins + 20 when
        // coins accrue always and coins + 10 when they accrue the first time only.
        const int coins = Profile::coins();

        WinAt(12.9);  // 12.90625 s
        EXPECT_EQ(Result(), "won");
        EXPECT_EQ(WinPanel::prevState, LevelState::Uncompleted);
        EXPECT_EQ(record.state(), LevelState::Completed);
        EXPECT_EQ(record.time(), 12) << "whole seconds, truncated";
        EXPECT_EQ(find->count(), 1);
        EXPECT_EQ(Profile::coins(), coins + info.coins);
        EXPECT_EQ(Profile::currentLevelIndex(), index + 1);
        EXPECT_EQ(analytics->events.back(), (RecordingAnalytics::Event{true, number, true, 12}));
        // The store's own text is searched, because the checks above would pass even if the win
        // had changed only the profile in memory.
        EXPECT_NE(engine::Store().GetString("Profile.Info").find("\"li\":" + std::to_string(index + 1)),
                  std::string::npos)
            << engine::Store().GetString("Profile.Info");
        EXPECT_NE(engine::Store().GetString("Profile.Levels").find("{\"s\":1,\"t\":12}"), std::string::npos);

        // The replay button: the same level again, won faster.
        Profile::DecreaseCurrentLevelIndex();
        // The win moved the order on by one, so the index has to be stepped back before the
        // reload. Without that the second win would end at index + 2.
        Reload();
        WinAt(3.0);
        EXPECT_EQ(WinPanel::prevState, LevelState::Completed);
        EXPECT_EQ(record.time(), 3) << "the better time";
        EXPECT_EQ(find->count(), 1) << "the find only the first time";
        EXPECT_EQ(Profile::coins(), coins + info.coins * (mode == CoinAccrualMode::Always ? 2 : 1));
        EXPECT_EQ(Profile::currentLevelIndex(), index + 1);
        EXPECT_EQ(analytics->events.back(), (RecordingAnalytics::Event{true, number, true, 3}));
        Frame(3);
        EXPECT_TRUE(Heard("win"));
        // Leaves the won level while this pass's settings still apply. The frame is needed because
        // the requested scene is built at the end of a frame.
        engine::SceneManager::LoadFirstScene(kFirstScene);
        Frame();
    }
}

// With a limit of one tap, the first tap decides the level either way: a part loses it, the bomb
// wins it. The adjusted limit stays in the level's info, so it holds for the replay too.
TEST_F(LevelProfileTest, ALossChangesNothingStoredAndAWonBombLevelAddsItsGem) {
    PlayLevel(LevelKind::Bomb, [](LevelInfo& info) { info.hitsCount = 1; });
    const int index = Profile::currentLevelIndex();
    const std::string number = std::to_string(index + 1);
    GemProfile* gem = Profile::GetGem(Profile::currentLevel->info.treasureId);
    ASSERT_TRUE(gem);
    const auto before = StoredProfile();
    // The snapshot above must come before this tap, which runs the frame in which the level is
    // lost.
    ASSERT_TRUE(TapSomePart());
    EXPECT_EQ(Result(), "lost");
    EXPECT_EQ(StoredProfile(), before);
    EXPECT_EQ(Profile::currentLevelIndex(), index);
    EXPECT_EQ(analytics->events.back().levelText, number);
    EXPECT_FALSE(analytics->events.back().won);
    Frame(3);
    EXPECT_TRUE(Heard("fail"));
    EXPECT_GE(haptics().Events().size(), 2u) << "the peek of the tap and the nope: " << haptics().Describe();

    // The lose panel's replay: the same level, and the bomb this time.
    Reload();
    const engine::Ref<Bomb> bomb = level->treasure->bomb;
    ASSERT_TRUE(bomb);
    // The way is cleared by direct breaks, which do not count as taps. The single tap allowed is
    // therefore still there for the bomb.
    ASSERT_TRUE(ClearWayTo(bomb->gameObject(), bomb->transform().position(), 0.03f));
    // The point can be used unchecked: ClearWayTo has just found one with the same centre and
    // radius, and no frame has run since.
    TapAt(*PointOn(bomb->gameObject(), bomb->transform().position(), engine::Vector3(0.03f)));
    EXPECT_EQ(Result(), "won");
    EXPECT_EQ(gem->count(), 1);
    EXPECT_EQ(Profile::currentLevelIndex(), index + 1);
}

// PlayLevel is not used here, since it searches the randomized order for a kind. The launch opens
// the first catalogue level, and one switch leads to levels[1], titled "Level 2".
TEST_F(LevelProfileTest, InDirectOrderTheTitleCountsTheCatalogueAndAnalyticsHearNothing) {
    GameSettings::ScopedTestOverride settings(LevelsOrderMode::Direct, LevelsRandomizerMode::LoadFromFile,
                                              CoinAccrualMode::FirstTime);
    Profile::Init();
    ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
    ASSERT_GT(FramesUntil([] { return Level::instance && !ScenesManager::isFadeShown(); }), 0);
    Profile::SwitchToNextLevel();
    Reload();
    EXPECT_EQ(Profile::currentLevel, Profile::levels[1].get());
    EXPECT_EQ(level->title->text(), "Level 2");
    BreakNow(Unbroken());
    Frame();
    // Result() cannot serve here: it reads the outcome from the last analytics event, and in this
    // order none is recorded.
    EXPECT_TRUE(level->completed);
    EXPECT_TRUE(analytics->events.empty());
}

}  // namespace
}  // namespace brittle
