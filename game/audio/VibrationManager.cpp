/*
 * Gates haptic pulses behind one on/off switch held in a static field. Init fills the field from
 * the store, SetVibrationEnabled writes it back and then notifies, and the vibrate calls test it
 * before they ask for the haptics. The device is looked up anew on each call, so nothing is cached
 * across engine runs.
 */
#include "game/audio/VibrationManager.h"

#include "game/profile/StoredJson.h"
#include "platform/audio/AudioDevices.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

namespace {
// The running engine's haptics; nullptr outside an engine (nothing to vibrate with).
engine::Haptics* Device() {
    return engine::AudioDevices::HasEngine() ? &engine::AudioDevices::haptics() : nullptr;
}
}  // namespace

std::string VibrationManager::InfoKey() {
    return std::string(PREFIX) + "." + std::string(INFO_VAR_NAME);
}

void VibrationManager::Init() {
    const engine::JsonNode info = ReadStoredJson(InfoKey());
    // With no stored "ve" the field keeps its initial true.
    if (info.Has("ve")) _vibrationEnabled = info["ve"].AsInt() == 1;
}

void VibrationManager::Save() {
    engine::Store().SetText(InfoKey(), _vibrationEnabled ? "{\"ve\":1}" : "{\"ve\":0}");
}

void VibrationManager::SetVibrationEnabled(bool value) {
    if (value == _vibrationEnabled) return;
    _vibrationEnabled = value;
    // Saving comes before the event, so subscribers run after the new value has been handed to the
    // store.
    Save();
    OnVibrationEnabledChange.Invoke();
}

void VibrationManager::VibratePeek() {
    if (!_vibrationEnabled) return;
    if (engine::Haptics* h = Device()) h->Vibrate(vibrationPeekDuration);
}

void VibrationManager::VibratePop() {
    if (!_vibrationEnabled) return;
    if (engine::Haptics* h = Device()) h->Vibrate(vibrationPopDuration);
}

void VibrationManager::VibrateNope() {
    if (!_vibrationEnabled) return;
    if (engine::Haptics* h = Device()) h->Vibrate(vibrationNopePattern, -1);
}

void VibrationManager::VibrateStrong() {
    if (!_vibrationEnabled) return;
    if (engine::Haptics* h = Device()) h->DefaultVibration();
}

bool VibrationManager::IsVibrationSupported() {
    engine::Haptics* h = Device();
    // The player's switch is not consulted: this can be true while vibration is disabled.
    return h && h->CanVibrate();
}

void VibrationManager::ResetForTests() {
    _vibrationEnabled = true;
    OnVibrationEnabledChange.Clear();
}

}  // namespace brittle
