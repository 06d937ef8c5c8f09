#pragma once
// VibrationManager: the game's four kinds of haptic feedback behind the player's vibration switch. A static
// service: Init() once at start-up (after SoundManager::Init()), then the level and the settings window call
// it. Every call returns at once; the engine's haptics play the pulses and patterns frame by frame.
//
// Stored under "VibrationManager.Info" as {"ve":1} when enabled, {"ve":0} when disabled, written on every
// real change of the switch; nothing is written at start. A stored "ve" other than the integer 1 reads as
// disabled; a stored value that is no JSON reads as absent (enabled), with a warning.
//
//   kind     haptics call                      where the game uses it
//   peek     50 ms                             a tap hits a breakable part, right after its hit sound
//   pop      100 ms                            the level is won, right after "win"
//   nope     pattern 100,50,100,50,100,50 once a level is lost, right after "fail": three 50 ms pulses,
//            (pause first, then vibrate)       each after a 100 ms pause, 450 ms in all
//   strong   the device's default vibration    no caller in the game
// While vibration is disabled none of them does anything.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace brittle {

class VibrationManager {
public:
    static constexpr std::string_view PREFIX = "VibrationManager";
    static constexpr std::string_view INFO_VAR_NAME = "Info";
    static std::string InfoKey();  // "VibrationManager.Info"

    static constexpr int64_t vibrationPeekDuration = 50;  // milliseconds
    static constexpr int64_t vibrationPopDuration = 100;  // milliseconds
    // Alternating pause and vibration times, milliseconds, starting with a pause.
    static constexpr std::array<int64_t, 6> vibrationNopePattern = {100, 50, 100, 50, 100, 50};

    // Raised after each change of the switch.
    static inline engine::Event<> OnVibrationEnabledChange;

    // Reads the stored switch: no save, no notification.
    static void Init();

    static bool vibrationEnabled() { return _vibrationEnabled; }
    // Nothing when unchanged; otherwise stores, saves, raises OnVibrationEnabledChange.
    static void SetVibrationEnabled(bool value);

    static void VibratePeek();
    static void VibratePop();
    static void VibrateNope();
    static void VibrateStrong();
    // The device's own answer.
    static bool IsVibrationSupported();

    // Back to the state before Init (tests only): enabled, no subscribers.
    static void ResetForTests();

private:
    static inline bool _vibrationEnabled = true;
    static void Save();
};

}  // namespace brittle
