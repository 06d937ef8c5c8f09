#pragma once
// Haptics in a browser: the Vibration API (navigator.vibrate), which Android's browsers have; elsewhere the
// browser cannot vibrate and every call does nothing. The browser times each pulse itself.

#include "platform/services/Haptics.h"

namespace engine {

class WebHaptics final : public Haptics {
public:
    bool CanVibrate() const override;

protected:
    void StartPulse(double timeMs, int64_t ms) override;
    void StopMotor(double timeMs) override;
};

}  // namespace engine
