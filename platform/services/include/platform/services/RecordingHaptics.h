#pragma once
// Haptics that only record: every motor switch with its time on the pattern clock, as a phone's motor
// would go. Tests read the events; headless runs use it in place of a device.

#include <string>
#include <vector>

#include "platform/services/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
public:
    struct Event {
        double timeMs;  // pattern clock (milliseconds of Update time)
        bool on;
        bool operator==(const Event&) const = default;
    };

    explicit RecordingHaptics(bool canVibrate = true) : mCanVibrate(canVibrate) {}

    bool CanVibrate() const override { return mCanVibrate; }

    // Every switch so far, in time order. A pulse's "off" is where it ends by itself, or where it was
    // stopped if that came first; an off later than the clock has not happened yet on a real motor.
    const std::vector<Event>& Events() const { return mEvents; }
    // The events as text, "on@100 off@150 ...", for readable test failures.
    std::string Describe() const;
    void Clear() { mEvents.clear(); }

protected:
    void StartPulse(double timeMs, int64_t ms) override;
    void StopMotor(double timeMs) override;

private:
    void CutRunningPulse(double timeMs);

    bool mCanVibrate;
    std::vector<Event> mEvents;
};

}  // namespace engine
