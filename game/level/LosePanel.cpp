/*
 * Fills the text once from the rules of the current level's kind and reloads the level scene on
 * replay.
 */
#include "game/level/LosePanel.h"

#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/ui/Text.h"

namespace brittle {

void LosePanel::Start() {
    if (!description || !Profile::currentLevel) return;
    const std::string_view key = RulesOf(Profile::currentLevel->info.kind).loseKey;
    if (!key.empty()) description->SetText(Strings::Get(key).ToString());
}

void LosePanel::OnReplayButtonClick() {
    // Profile::currentLevel stays untouched, so Level::Start builds from it again.
    ScenesManager::LoadScene(ScenesManager::kLevelScene);
}

void LosePanel::OnSkipButtonClick() {}

}  // namespace brittle
