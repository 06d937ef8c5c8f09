/*
 * Forwards pulses to the browser and asks it only once whether it can vibrate.
 */
#include "WebHaptics.h"

#include <algorithm>

#include "platform/device/WebPage.h"

namespace engine {

bool WebHaptics::CanVibrate() const {
    static const bool can = web::CanVibrate();
    return can;
}

void WebHaptics::StartPulse(double, int64_t ms) {
    // A length of 0 becomes 1 and 90000 becomes 60000, so the cast to int cannot overflow.
    web::StartVibration(int(std::clamp<int64_t>(ms, 1, 60000)));
}

void WebHaptics::StopMotor(double) {
    web::StopVibration();
}

}  // namespace engine
