#include "game/level/WinPanel.h"

// Placeholder bodies: written on the HUD's branch.
namespace brittle {

void WinPanel::Awake() {}
void WinPanel::Start() {}
void WinPanel::OnDestroy() {}
void WinPanel::OnNextButtonClick() {}
void WinPanel::OnReplayButtonClick() {}
void WinPanel::OnExtraCoinsButtonClick() {}
void WinPanel::RenderReward() {}
void WinPanel::OnLanguageChange() {}
engine::Routine WinPanel::ShowCoins() { co_return; }
void WinPanel::ShowCoin(float) {}
void WinPanel::ShowFlashCoin(float, int32_t) {}

}  // namespace brittle
