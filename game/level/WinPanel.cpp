#include "game/level/WinPanel.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/core/GameSettings.h"
#include "game/level/CoinsIndicator.h"
#include "game/level/FlashImage.h"
#include "game/level/FlyingImage.h"
#include "game/localization/Localizing.h"
#include "game/localization/NumberFormat.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace brittle {

namespace {

// A clone of an inactive source under the source's own parent, keeping the local layout, named like the
// source and active.
engine::Ref<engine::GameObject> CloneSource(const engine::Ref<engine::GameObject>& source) {
    auto clone = engine::Instantiate(source, source->transform().parent(), false);
    clone->name = source->name;
    clone->SetActive(true);
    return clone;
}

}  // namespace

void WinPanel::Awake() {
    if (sourceCoin) sourceCoin->SetActive(false);
    if (sourceFlashCoin) sourceFlashCoin->SetActive(false);
}

void WinPanel::Start() {
    RenderReward();
    mLanguageToken =
        Localizing::OnLanguageChange.Add(engine::Ref<engine::Object>(this), [this] { OnLanguageChange(); });
    if (prevState == LevelState::Completed && GameSettings::coinAccrualMode() == CoinAccrualMode::FirstTime) {
        // A replay that paid nothing: no reward shown, no sound, no coins.
        if (coinsPanel) coinsPanel->SetActive(false);
        if (auto rect = GetComponent<engine::ui::RectTransform>())
            rect->SetSizeDelta(rect->sizeDelta() - engine::Vector2(0, coinsPanelSpace));
        return;
    }
    StartRoutine(ShowCoins());
}

void WinPanel::OnDestroy() {
    // The token is still zero if the panel is destroyed before Start has run; then there is
    // nothing to remove.
    if (mLanguageToken) Localizing::OnLanguageChange.Remove(mLanguageToken);
    mLanguageToken = 0;
}

void WinPanel::RenderReward() {
    const LevelProfile* level = Profile::currentLevel;
    if (!level) return;
    const LevelInfo& info = level->info;
    std::string name;
    if (RulesOf(info.kind).hidesGem) {
        if (const GemProfile* find = Profile::GetGem(info.treasureId)) name = find->info.name.ToString();
    } else {
        if (const TreasureProfile* find = Profile::GetTreasure(info.treasureId))
            name = find->info.name.ToString();
    }
    if (description) description->SetText(name);
    if (coins) coins->SetText(FormatN0(info.coins));
}

void WinPanel::OnLanguageChange() {
    RenderReward();
}

engine::Routine WinPanel::ShowCoins() {
    co_await engine::WaitRealSeconds(1.0f);
    SoundManager::PlaySoundFX(SoundNames::Coins, false);
    const int32_t total = Profile::currentLevel ? Profile::currentLevel->info.coins : 0;
    // One flying coin per ten coins (the last one carries the rest), all launched now, staggered by their
    // delays; each flash starts when its coin lands. A reward above kMaxFlyingCoins x 10 makes
    // kMaxFlyingCoins coins fly, each carrying a bigger share, so that any amount shows in bounded time and
    // memory and the counter still ends at the credited total.
    const int64_t share = std::max<int64_t>(10, (int64_t(total) + kMaxFlyingCoins - 1) / kMaxFlyingCoins);
    const int64_t chunks = total > 0 ? (int64_t(total) + share - 1) / share : 0;
    for (int64_t i = 0; i < chunks; ++i) {
        const float delay = 0.125f * float(i);
        ShowCoin(delay);
        ShowFlashCoin(delay + FlyingImage::kDuration, int32_t(std::min<int64_t>(total - share * i, share)));
    }
}

void WinPanel::ShowCoin(float startDelay) {
    if (!sourceCoin) return;
    auto coin = CloneSource(sourceCoin);
    if (auto flying = coin->GetComponent<FlyingImage>()) {
        if (coinFromTarget) flying->fromPosition = coinFromTarget->transform().position();
        if (coinToTarget) flying->toPosition = coinToTarget->transform().position();
        flying->startDelay = startDelay;
    }
}

void WinPanel::ShowFlashCoin(float startDelay, int32_t chunk) {
    if (!sourceFlashCoin) return;
    auto flash = CloneSource(sourceFlashCoin);
    if (auto image = flash->GetComponent<FlashImage>()) {
        image->startDelay = startDelay;
        const engine::Ref<CoinsIndicator> counter = coinsIndicator;
        image->OnStart.Add(flash, [counter, chunk] {
            if (counter) counter->SetCoins(Profile::SaturatingCoins(counter->coins(), chunk));
        });
    }
}

void WinPanel::OnNextButtonClick() {
    Profile::SwitchToNextLevel();
    ScenesManager::LoadScene(ScenesManager::kLevelScene);
}

void WinPanel::OnReplayButtonClick() {
    // Differs from the next button only in this profile call, which must come before the load of
    // the same scene.
    Profile::DecreaseCurrentLevelIndex();
    ScenesManager::LoadScene(ScenesManager::kLevelScene);
}

void WinPanel::OnExtraCoinsButtonClick() {}

}  // namespace brittle
