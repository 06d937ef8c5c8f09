/*
 * Connects three switches to the sound, music and vibration settings: Awake copies the managers'
 * values to the switches, and later each change event writes one value back. The window keeps no
 * copy of the settings itself.
 */
#include "game/ui/SettingsWindow.h"

#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/ui/ConsentQuestion.h"
#include "game/ui/UISwitch.h"
#include "platform/ui/Button.h"

namespace brittle {

void SettingsWindow::Awake() {
    FullscreenWindow::Awake();
    // The three switches are used without a null check, so a layout must supply them all; only the
    // privacy button is optional.
    soundsSwitch->SetState(SoundManager::soundEnabled());
    musicSwitch->SetState(SoundManager::musicEnabled());
    vibrationSwitch->SetState(VibrationManager::vibrationEnabled());
    // The layout's bindings: template events are copied empty, so each instance binds its own switches.
    const engine::Ref<engine::Object> self(this);
    soundsSwitch->OnStateChanged.Add(self, [this] { OnSoundsSwitchStateChange(); });
    musicSwitch->OnStateChanged.Add(self, [this] { OnMusicSwitchStateChange(); });
    vibrationSwitch->OnStateChanged.Add(self, [this] { OnVibrationSwitchStateChange(); });
    if (privacyButton) privacyButton->onClick.Add(self, [this] { OnPrivacyButtonClick(); });
}

void SettingsWindow::OnPrivacyButtonClick() {
    ConsentQuestion::Ask();
}

void SettingsWindow::OnSoundsSwitchStateChange() {
    // The event carries no value, so the handler reads the switch, which has stored its new state
    // before firing.
    SoundManager::SetSoundEnabled(soundsSwitch->state());
}

void SettingsWindow::OnMusicSwitchStateChange() {
    SoundManager::SetMusicEnabled(musicSwitch->state());
}

void SettingsWindow::OnVibrationSwitchStateChange() {
    VibrationManager::SetVibrationEnabled(vibrationSwitch->state());
}

}  // namespace brittle
