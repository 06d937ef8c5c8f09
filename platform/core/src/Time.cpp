/*
 * Gives static access to the frame clock of the current ObjectWorld. During a fixed step, time and
 * deltaTime switch to the fixed values, so the same game code works in both kinds of update.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"

namespace engine {

namespace {
const FrameClock& Clock() {
    return ObjectWorld::Current().clock;
}
}  // namespace

float Time::time() {
    // A float loses precision as time grows: past 131072 seconds its steps are 1/64 s, so
    // long-running sums should use timeAsDouble.
    return float(timeAsDouble());
}
double Time::timeAsDouble() {
    const FrameClock& c = Clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
    const FrameClock& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::unscaledTime() {
    return float(Clock().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return Clock().unscaledTime;
}
float Time::realtimeSinceStartup() {
    return float(Clock().realtime);
}
float Time::fixedTime() {
    return float(Clock().fixedTime);
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
int Time::frameCount() {
    return int(Clock().frameCount);
}
float Time::timeScale() {
    return Clock().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time cannot be told to run backwards.
    ObjectWorld::Current().clock.timeScale = std::max(0.f, scale);
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN is refused too.
    if (!(seconds > 0)) {
        Log::Error("Time: fixed step {} refused; it must be positive", seconds);
        return;
    }
    ObjectWorld::Current().clock.fixedDeltaTime = seconds;
}

}  // namespace engine
