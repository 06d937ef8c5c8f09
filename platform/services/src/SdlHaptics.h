#pragma once
// Haptics through SDL: on a phone its built-in vibrator (SDL's haptic device with rumble); on a computer the
// rumble of a connected game controller; with neither, it cannot vibrate and does nothing.

#include "platform/services/Haptics.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace engine {

class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;

    bool CanVibrate() const override;
    // Looks for a device again; the input layer calls it when a controller is added or removed.
    void Refresh();

protected:
    void StartPulse(double timeMs, int64_t ms) override;
    void StopMotor(double timeMs) override;

private:
    void Close();

    bool mInitialized = false;
    _SDL_Haptic* mHaptic = nullptr;
    _SDL_GameController* mController = nullptr;
};

}  // namespace engine
