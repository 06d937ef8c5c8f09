/*
 * Picks the loss text from the kind of the current level, and sends Replay back through the scene
 * loader.
 */
#include "game/level/LosePanel.h"

#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/ui/Text.h"

namespace brittle {

void LosePanel::Start() {
    if (!description || !Profile::currentLevel) return;
    // Stays null for a kind with no loss text; a null key means SetText is not called at all.
    const char* key = nullptr;
    switch (Profile::currentLevel->info.kind) {
        case LevelKind::Bomb:
            key = "LosePanel_Description_Bomb";
            break;
        case LevelKind::Time:
            key = "LosePanel_Description_Time";
            break;
        case LevelKind::Chain:
            key = "LosePanel_Description_Chain";
            break;
        case LevelKind::Fragile:
            key = "LosePanel_Description_Fragile";
            break;
        case LevelKind::Regular:
            break;
    }
    if (key) description->SetText(Strings::Get(key).ToString());
}

void LosePanel::OnReplayButtonClick() {
    // Reloading the scene is the whole restart: the level is built again from
    // Profile::currentLevel.
    ScenesManager::LoadScene(ScenesManager::kLevelScene);
}

void LosePanel::OnSkipButtonClick() {}

}  // namespace brittle
