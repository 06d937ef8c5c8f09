#pragma once
// WinPanel: the panel the level shows when it is won. When it starts it names the find, shows the coin
// reward in the current language's number format and, unless a replay paid nothing, plays the coin show on
// real time: a coin flies to the coins counter every 0.125 s, one per ten coins (at most kMaxFlyingCoins,
// which then carry bigger shares), and each one flashes and adds its share to the counter as it lands. Its
// buttons go on to the next level or replay this one. It changes neither the coins nor the collections: the
// level has credited them before the panel starts.

#include <cstdint>

#include "game/profile/LevelState.h"
#include "platform/engine/Engine.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

namespace brittle {

class CoinsIndicator;

class WinPanel : public engine::Behaviour<WinPanel> {
public:
    // The state the current level had before this win; the level writes it before it shows the panel.
    static inline LevelState prevState = LevelState::Uncompleted;
    // The most coins that fly in one coin show (200 coins and more share them out).
    static constexpr int kMaxFlyingCoins = 20;

    engine::Ref<engine::ui::Text> description;   // the find's name
    engine::Ref<engine::ui::Text> coins;         // the reward
    engine::Ref<engine::GameObject> coinsPanel;  // hidden when nothing is paid
    // Canvas units the panel gives up when the coins panel is hidden (its height and the gap above it): the
    // panel, whose bottom stays, shrinks by as much, so what lies above the coins closes up on the buttons
    // instead of leaving a gap. Set by the layout.
    float coinsPanelSpace = 0;
    engine::Ref<CoinsIndicator> coinsIndicator;
    engine::Ref<engine::GameObject> sourceCoin;       // inactive; a FlyingImage per coin
    engine::Ref<engine::GameObject> sourceFlashCoin;  // inactive; a FlashImage per chunk
    engine::Ref<engine::GameObject> coinFromTarget, coinToTarget;

    void OnNextButtonClick();
    void OnReplayButtonClick();
    void OnExtraCoinsButtonClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RenderReward();
    void OnLanguageChange();
    engine::Routine ShowCoins();
    void ShowCoin(float startDelay);
    void ShowFlashCoin(float startDelay, int32_t chunk);

    engine::EventToken mLanguageToken = 0;
};

}  // namespace brittle
