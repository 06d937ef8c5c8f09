#include "game/audio/GameMusic.h"

#include "game/audio/SoundManager.h"
#include "game/scenes/ScenesManager.h"
#include "platform/core/Application.h"

namespace brittle {

void GameMusic::Awake() {
    ScenesManager::OnFadeOutComplete.Add(engine::Ref<engine::Object>(this), [this] { OnFadeOutComplete(); });
}

// Menu mode is where the player starts: the menu track plays at once, with no fade-out of nothing before it.
void GameMusic::Start() {
    SoundManager* manager = SoundManager::instance.Get();
    if (manager && manager->mode == SoundManager::Mode::Menu) {
        SoundManager::PlayMusic(0);
    } else {
        SoundManager::PlayMenuMusic();
    }
}

// The overlay has just covered the screen: when the screen it covers was a level screen and the menu track
// plays, the levels' music begins (its fade-out runs under the overlay, the track loads with the scene).
void GameMusic::OnFadeOutComplete() {
    SoundManager* manager = SoundManager::instance.Get();
    if (!manager || manager->mode != SoundManager::Mode::Menu) return;
    if (ScenesManager::previousScene != ScenesManager::kLevelScene) return;
    SoundManager::PlayLevelMusic();
}

void GameMusic::Update() {
    const bool away = engine::Application::inBackground;
    if (away == mPausedInBackground) return;
    mPausedInBackground = away;
    if (away) {
        SoundManager::PauseMusic();
    } else {
        SoundManager::UnpauseMusic();
    }
}

}  // namespace brittle
