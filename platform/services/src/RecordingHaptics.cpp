/*
 * Turns the base class's motor calls into a list of events: each pulse adds its on and its future
 * off together, and a later start or stop may pull that off earlier.
 */
#include "platform/services/RecordingHaptics.h"

#include "platform/json/Json.h"

namespace engine {

void RecordingHaptics::CutRunningPulse(double timeMs) {
    // on@100 off@150 cut at 120 becomes off@120; a cut at 200 changes nothing.
    if (!mEvents.empty() && !mEvents.back().on && mEvents.back().timeMs > timeMs)
        mEvents.back().timeMs = timeMs;
}

void RecordingHaptics::StartPulse(double timeMs, int64_t ms) {
    CutRunningPulse(timeMs);
    mEvents.push_back({timeMs, true});
    mEvents.push_back({timeMs + double(ms), false});
}

void RecordingHaptics::StopMotor(double timeMs) {
    CutRunningPulse(timeMs);
}

std::string RecordingHaptics::Describe() const {
    std::string out;
    for (const Event& e : mEvents) {
        if (!out.empty()) out += ' ';
        out += e.on ? "on@" : "off@";
        out += FloatToText(e.timeMs);
    }
    return out;
}

}  // namespace engine
