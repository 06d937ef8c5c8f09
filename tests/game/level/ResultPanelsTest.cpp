// The win panel's reward and coin show (on real time, also with the game paused), its language changes and
// buttons; the lose panel's reasons; the coins counter; the panels catching the taps on their boxes.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/GameSettings.h"
#include "game/level/FlashImage.h"
#include "game/level/FlyingImage.h"
#include "game/level/LosePanel.h"
#include "game/level/WinPanel.h"
#include "game/localization/Localizing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/game/level/HudFixture.h"

namespace brittle::test {
namespace {

constexpr const char* kNbsp = "\xC2\xA0";

// What a coin show did, in real seconds from the frame in which the panel started.
struct Show {
    float sound = -1;                                 // the first request of "coins"
    std::vector<float> coinsShown;                    // a flying coin turned opaque
    std::vector<float> coinsLanded;                   // a flying coin was gone
    std::vector<std::pair<float, int>> counterSteps;  // the counter's rises
    int flashes = 0;
};

class ResultPanelsTest : public HudTest {
protected:
    WinPanel& win() { return *hud.winPanel->GetComponent<WinPanel>(); }
    LosePanel& lose() { return *hud.losePanel->GetComponent<LosePanel>(); }
    CoinsIndicator& counter() { return *hud.coinsIndicator; }

    // Screen heights of a part's lower and upper edges.
    static float Bottom(const engine::Ref<engine::GameObject>& part) {
        return part->GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[0].y;
    }
    static float Top(const engine::Ref<engine::GameObject>& part) {
        return part->GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[2].y;
    }
    engine::Ref<engine::GameObject> ReplayButton() {
        for (auto& t : hud.winPanel->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject().name == "ReplayButton")
                return engine::Ref<engine::GameObject>(t->gameObject());
        return {};
    }

    bool CoinsSoundRequested() {
        SoundManager* sound = SoundManager::instance.Get();
        if (!sound) return false;
        if (sound->loadingSounds.contains("coins")) return true;
        for (const auto& source : sound->soundAudioSources)
            if (source && source->isPlaying() && source->clipName() == "coins") return true;
        return false;
    }

    // The level's side of a win: the state before it, the panel shown, then the coins credited (paid or
    // not, as the accrual mode says), as the level does it.
    void Win(int32_t coins, LevelState before) {
        info().coins = coins;
        WinPanel::prevState = before;
        Complete();
        hud.winPanel->SetActive(true);
        if (before == LevelState::Uncompleted || GameSettings::coinAccrualMode() == CoinAccrualMode::Always)
            Profile::SetCoins(Profile::coins() + coins);
    }

    // Runs `seconds` of real time after a Win and records the show.
    Show Record(float seconds) {
        Show show;
        Frame();  // the panel starts in this frame
        const float start = engine::Time::realtimeSinceStartup();
        std::map<uint64_t, engine::Ref<engine::GameObject>> flying;
        std::set<uint64_t> shown, flashes;
        int last = counter().coins();
        for (;;) {
            const float t = engine::Time::realtimeSinceStartup() - start;
            if (show.sound < 0 && CoinsSoundRequested()) show.sound = t;
            for (const auto& coin : engine::FindObjectsOfType<FlyingImage>()) {
                const uint64_t id = coin->gameObject().GetComponent<engine::Transform>().id().Packed();
                flying.emplace(id, engine::Ref<engine::GameObject>(coin->gameObject()));
                if (!shown.contains(id) && coin->GetComponent<engine::ui::CanvasGroup>()->alpha > 0) {
                    shown.insert(id);
                    show.coinsShown.push_back(t);
                }
            }
            for (const auto& flash : engine::FindObjectsOfType<FlashImage>())
                flashes.insert(flash->gameObject().GetComponent<engine::Transform>().id().Packed());
            for (auto it = flying.begin(); it != flying.end();) {
                if (!it->second) {
                    show.coinsLanded.push_back(t);
                    it = flying.erase(it);
                } else {
                    ++it;
                }
            }
            if (counter().coins() != last) {
                show.counterSteps.push_back({t, counter().coins() - last});
                last = counter().coins();
            }
            if (t >= seconds) break;
            Frame();
        }
        show.flashes = int(flashes.size());
        std::sort(show.coinsShown.begin(), show.coinsShown.end());
        return show;
    }
};

constexpr double kTolerance = 2.5 * engine::Engine::kDefaultFrameTime;

// 25 coins: three coins fly at 1.0, 1.125 and 1.25 s and land a second later, where the counter rises by 10,
// 10 and 5 — on real time, with the game paused.
TEST_F(ResultPanelsTest, TwentyFiveCoinsFlyInThreeChunksOnRealTimeEvenWithTheGamePaused) {
    Launch(LevelKind::Regular);
    Profile::SetCoins(100);
    OpenHud(8, {}, 3);
    EXPECT_EQ(counter().coins(), 100);
    EXPECT_EQ(counter().label->text(), "100");
    Win(25, LevelState::Uncompleted);
    EXPECT_FALSE(win().sourceCoin->activeSelf());
    EXPECT_FALSE(win().sourceFlashCoin->activeSelf());
    EXPECT_EQ(counter().coins(), 100);  // it does not follow the profile
    engine::Time::SetTimeScale(0);
    const float gameTime = engine::Time::time();

    const Show show = Record(3.5f);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_NEAR(show.sound, 1.0, kTolerance);
    ASSERT_EQ(show.coinsShown.size(), 3u);
    ASSERT_EQ(show.coinsLanded.size(), 3u);
    ASSERT_EQ(show.counterSteps.size(), 3u);
    EXPECT_EQ(show.flashes, 3);
    const int chunks[] = {10, 10, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(show.coinsShown[i], 1.0 + 0.125 * double(i), kTolerance);
        EXPECT_NEAR(show.coinsLanded[i], 2.0 + 0.125 * double(i), kTolerance);
        EXPECT_NEAR(show.counterSteps[i].first, 2.0 + 0.125 * double(i), kTolerance);
        EXPECT_EQ(show.counterSteps[i].second, chunks[i]);
    }
    EXPECT_EQ(counter().coins(), 125);
    EXPECT_EQ(counter().label->text(), "125");
    EXPECT_EQ(win().coins->text(), "25");
    EXPECT_TRUE(win().coinsPanel->activeSelf());
}

// A coin flies from the panel's coin to the counter's: it starts at the one and is at the other when it goes.
TEST_F(ResultPanelsTest, ACoinFliesFromThePanelToTheCounter) {
    Launch(LevelKind::Regular);
    OpenHud(8, {}, 3);
    Win(5, LevelState::Uncompleted);
    engine::Ref<FlyingImage> coin;
    FramesUntil([&] { return bool(coin = engine::FindObjectOfType<FlyingImage>()); }, 120);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->gameObject().name, "Coin");
    EXPECT_EQ(coin->fromPosition, win().coinFromTarget->transform().position());
    EXPECT_EQ(coin->toPosition, win().coinToTarget->transform().position());
    Frame();
    EXPECT_NEAR(coin->transform().position().x, coin->fromPosition.x, 30.0f);
    engine::Vector3 last = coin->transform().position();
    while (coin) {
        last = coin->transform().position();
        Frame();
    }
    EXPECT_NEAR(last.x, win().coinToTarget->transform().position().x, 2.0f);
    EXPECT_NEAR(last.y, win().coinToTarget->transform().position().y, 2.0f);
}

struct ChunkCase {
    int coins;
    std::vector<int> chunks;
};

TEST_F(ResultPanelsTest, OneCoinFliesPerTenCoinsTheLastCarryingTheRest) {
    const ChunkCase cases[] = {{10, {10}}, {11, {10, 1}}, {0, {}}, {1, {1}}, {30, {10, 10, 10}}};
    Launch(LevelKind::Regular);
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.coins);
        OpenHud(8, {}, 3);
        const int before = counter().coins();
        Win(c.coins, LevelState::Uncompleted);
        const Show show = Record(2.0f + 0.125f * float(c.chunks.size()) + 0.2f);
        EXPECT_NEAR(show.sound, 1.0, kTolerance);  // 0 coins too: the sound, no coin
        EXPECT_EQ(show.coinsShown.size(), c.chunks.size());
        std::vector<int> steps;
        for (const auto& step : show.counterSteps) steps.push_back(step.second);
        EXPECT_EQ(steps, c.chunks);
        EXPECT_EQ(counter().coins(), before + c.coins);
    }
}

// Replaying a completed level: with FirstTime nothing was paid, so no reward, no sound, no coins; with
// Always the whole show runs again. A first win runs it in both modes.
TEST_F(ResultPanelsTest, AReplayThatPaysNothingShowsNoCoinsAndPlaysNoSound) {
    struct Case {
        CoinAccrualMode mode;
        LevelState before;
        bool show;
    };
    const Case cases[] = {{CoinAccrualMode::FirstTime, LevelState::Completed, false},
                          {CoinAccrualMode::Always, LevelState::Completed, true},
                          {CoinAccrualMode::FirstTime, LevelState::Uncompleted, true},
                          {CoinAccrualMode::Always, LevelState::Uncompleted, true}};
    Launch(LevelKind::Bomb);
    // How far the coins sit above the buttons when they show.
    OpenHud(8, {}, 3);
    Win(20, LevelState::Uncompleted);
    Frame();
    const float paidGap = Bottom(win().coinsPanel) - Top(ReplayButton());
    EXPECT_GT(paidGap, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + int(c.before));
        GameSettings::ScopedTestOverride mode(GameSettings::levelsOrderMode(),
                                              GameSettings::levelsRandomizerMode(), c.mode);
        OpenHud(8, {}, 3);
        const int before = counter().coins();
        Win(20, c.before);
        const Show show = Record(2.5f);
        EXPECT_EQ(win().coinsPanel->activeSelf(), c.show);
        EXPECT_EQ(show.sound >= 0, c.show);
        EXPECT_EQ(show.coinsShown.size(), c.show ? 2u : 0u);
        EXPECT_EQ(counter().coins(), before + (c.show ? 20 : 0));
        EXPECT_FALSE(win().description->text().empty());  // the find is named either way
        // No gap where the coins were: the find's name sits as far above the buttons as the coins do when
        // they show.
        if (!c.show) {
            EXPECT_NEAR(Bottom(engine::Ref<engine::GameObject>(win().description->gameObject())) -
                            Top(ReplayButton()),
                        paidGap, 1.0f)
                << "the panel closed up";
        }
    }
}

// The find's name, the reward and the counter follow the language while the panel is shown; the lose
// panel's reason does not.
TEST_F(ResultPanelsTest, ALanguageChangeRendersTheFindTheRewardAndTheCounterAgain) {
    Launch(LevelKind::Regular);
    info().treasureId = "GoldCoin";
    Profile::SetCoins(1234567);
    OpenHud(8, {}, 3);
    EXPECT_EQ(counter().label->text(), "1,234,567");
    Win(1250, LevelState::Uncompleted);
    Frame();
    const TreasureProfile* find = Profile::GetTreasure("GoldCoin");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(win().description->text(), find->info.name.GetValue("en"));
    EXPECT_EQ(win().coins->text(), "1,250");

    Localizing::SetCurrentLanguage("ru");
    EXPECT_EQ(win().description->text(), find->info.name.GetValue("ru"));
    EXPECT_NE(find->info.name.GetValue("ru"), find->info.name.GetValue("en"));
    EXPECT_EQ(win().coins->text(), std::string("1") + kNbsp + "250");
    EXPECT_EQ(counter().label->text(), std::string("1") + kNbsp + "234" + kNbsp + "567");
    Localizing::SetCurrentLanguage("hi");
    EXPECT_EQ(counter().label->text(), "12,34,567");
}

TEST_F(ResultPanelsTest, TheFindOfABombOrFragileLevelIsAGem) {
    Launch(LevelKind::Fragile);
    OpenHud(8, {}, 3);
    Win(0, LevelState::Uncompleted);
    Frame();
    const GemProfile* gem = Profile::GetGem(info().treasureId);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(win().description->text(), gem->info.name.ToString());
}

// The reason by kind, set once: a later language change leaves it; a Regular level keeps the layout's text.
TEST_F(ResultPanelsTest, TheLosePanelSaysWhyByKindOnce) {
    struct Case {
        LevelKind kind;
        const char* en;
    };
    const Case cases[] = {{LevelKind::Bomb, "You ran out of taps."},
                          {LevelKind::Time, "Time's up!"},
                          {LevelKind::Chain, "That wasn't the blinking piece."},
                          {LevelKind::Fragile, "Oh no, the gem shattered!"},
                          {LevelKind::Regular, "The object held out this time."}};
    Launch(LevelKind::Regular);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelKindName(c.kind)));
        Localizing::SetCurrentLanguage("en");
        Choose(c.kind);
        OpenHud(8, {}, 3);
        Complete();
        hud.losePanel->SetActive(true);
        Frame();
        EXPECT_EQ(lose().description->text(), c.en);
        Localizing::SetCurrentLanguage("de");
        Frame();
        EXPECT_EQ(lose().description->text(), c.en);
    }
}

// The panels catch every tap on their boxes (none reaches the field); the rest of the HUD lets taps through.
TEST_F(ResultPanelsTest, AShownPanelTakesTheTapsOnItsBoxAndTheRestOfTheHudNone) {
    Launch(LevelKind::Regular);
    OpenHud(8, {}, 3);
    auto events = engine::ui::EventSystem::current();
    ASSERT_TRUE(events);
    const engine::Vector2 onBox{540, 500}, onField{540, 1000}, onTask{540, 1320}, onCounter{200, 1790};
    EXPECT_FALSE(events->IsPointerOverGameObject(onBox));
    EXPECT_FALSE(events->IsPointerOverGameObject(onTask));
    EXPECT_FALSE(events->IsPointerOverGameObject(onCounter));
    hud.winPanel->SetActive(true);
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject(onBox));
    EXPECT_FALSE(events->IsPointerOverGameObject(onField));
    hud.winPanel->SetActive(false);
    hud.losePanel->SetActive(true);
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject(onBox));
    EXPECT_FALSE(events->IsPointerOverGameObject(onField));
}

engine::Ref<engine::ui::Button> ButtonOf(const engine::Ref<engine::GameObject>& panel, const char* name) {
    auto child = panel->transform().Find(name);
    return child ? child->gameObject().GetComponent<engine::ui::Button>() : engine::Ref<engine::ui::Button>();
}

// Next and replay in the randomized order: the level stepped the index at the win; next plays the level at
// the new index, replay steps back and plays the won one again. Both reload the level screen.
TEST_F(ResultPanelsTest, NextAndReplayMoveTheProfileThenReloadTheLevelScreen) {
    Launch(LevelKind::Regular);
    ASSERT_EQ(GameSettings::levelsOrderMode(), LevelsOrderMode::Randomized);
    LevelProfile* won = Profile::currentLevel;
    const int32_t index = Profile::currentLevelIndex();
    OpenHud(8, {}, 3);
    Win(0, LevelState::Uncompleted);
    Profile::IncreaseCurrentLevelIndex();  // as the level does at a win
    Frame();
    ButtonOf(hud.winPanel, "ReplayButton")->Press();
    EXPECT_EQ(Profile::currentLevelIndex(), index);
    EXPECT_EQ(Profile::currentLevel, won);
    EXPECT_EQ(ScenesManager::currentScene, "Level");
    EXPECT_TRUE(ScenesManager::isFadeShown());
    FramesUntil(
        [] { return engine::SceneManager::activeSceneName() == "Level" && !ScenesManager::isFadeShown(); });

    Profile::currentLevel = won;
    OpenHud(8, {}, 3);
    Win(0, LevelState::Completed);
    Profile::IncreaseCurrentLevelIndex();
    Frame();
    ButtonOf(hud.winPanel, "NextButton")->Press();
    EXPECT_EQ(Profile::currentLevelIndex(), index + 1);
    EXPECT_NE(Profile::currentLevel, won);
    EXPECT_TRUE(ScenesManager::isFadeShown());
}

// In the direct order the index is not used: replay plays the won level again, next the record after it.
TEST_F(ResultPanelsTest, InTheDirectOrderReplayKeepsTheLevelAndNextTakesTheFollowingOne) {
    GameSettings::ScopedTestOverride direct(LevelsOrderMode::Direct, GameSettings::levelsRandomizerMode(),
                                            GameSettings::coinAccrualMode());
    Launch(LevelKind::Regular);
    LevelProfile* won = Profile::currentLevel;
    OpenHud(8, {}, 3);
    Win(0, LevelState::Uncompleted);
    Frame();
    ButtonOf(hud.winPanel, "ReplayButton")->Press();
    EXPECT_EQ(Profile::currentLevel, won);
    FramesUntil(
        [] { return engine::SceneManager::activeSceneName() == "Level" && !ScenesManager::isFadeShown(); });

    Profile::currentLevel = won;
    OpenHud(8, {}, 3);
    Win(0, LevelState::Completed);
    Frame();
    ButtonOf(hud.winPanel, "NextButton")->Press();
    size_t at = 0;
    while (Profile::levels[at].get() != won) ++at;
    EXPECT_EQ(Profile::currentLevel, Profile::levels[(at + 1) % Profile::levels.size()].get());
}

TEST_F(ResultPanelsTest, TheLosePanelsReplayReloadsTheSameLevel) {
    Launch(LevelKind::Bomb);
    LevelProfile* lost = Profile::currentLevel;
    const int32_t index = Profile::currentLevelIndex();
    OpenHud(8, {}, 3);
    Complete();
    hud.losePanel->SetActive(true);
    Frame();
    ButtonOf(hud.losePanel, "ReplayButton")->Press();
    EXPECT_EQ(Profile::currentLevel, lost);
    EXPECT_EQ(Profile::currentLevelIndex(), index);
    EXPECT_EQ(ScenesManager::currentScene, "Level");
    EXPECT_TRUE(ScenesManager::isFadeShown());
}

}  // namespace
}  // namespace brittle::test
