#pragma once
// SettingsWindow: the full-screen page with the three player switches, sound effects, music and vibration.
// On creation it runs FullscreenWindow's creation step, then shows the stored settings on the switches at
// once (SetState: no animation, no change event, nothing written). A change of a switch writes its setting:
// SoundManager::SetSoundEnabled / SoundManager::SetMusicEnabled / VibrationManager::SetVibrationEnabled,
// each of which stores itself (music: "me" of "SoundManager.Info"; turning it on plays the track of the
// moment, turning it off fades the music out).
// Under the switches, a link (privacyButton) puts the privacy question again (ConsentQuestion::Ask).
// It has no close handler of its own: it closes through the cancel gesture or a layout button (WindowButton).

#include "game/ui/FullscreenWindow.h"

namespace brittle {

class UISwitch;
}  // namespace brittle
namespace engine::ui {
class Button;
}  // namespace engine::ui
namespace brittle {

class SettingsWindow : public engine::Behaviour<SettingsWindow, FullscreenWindow> {
public:
    engine::Ref<UISwitch> soundsSwitch;
    engine::Ref<UISwitch> musicSwitch;
    engine::Ref<UISwitch> vibrationSwitch;

    engine::Ref<engine::ui::Button> privacyButton;

    void OnPrivacyButtonClick();
    void OnSoundsSwitchStateChange();
    void OnMusicSwitchStateChange();
    void OnVibrationSwitchStateChange();

protected:
    void Awake() override;
};

}  // namespace brittle
