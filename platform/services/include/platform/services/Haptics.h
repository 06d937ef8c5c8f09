#pragma once
// The device's vibrator. A vibration is a pattern of alternating pause and vibrate times in milliseconds,
// starting with a pause ({0, 400} vibrates 400 ms at once); with a repeat index r >= 0 the pattern, once
// through, goes on from element r for ever (until Cancel or the next vibration); r = -1 plays it once.
// Patterns are played by Update() each frame, never by waiting inside a call: every call returns at once.
//
// The pattern player drives the motor through two primitives, so a backend needs only those: a pulse of
// a given length, which the device times itself (a long frame cannot stretch or cut it), and a stop.
// A new vibration replaces the one in progress. On a device that cannot vibrate every call does nothing.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Haptics {
public:
    // The vibration of DefaultVibration(), the length of a phone's plain vibrate call.
    static constexpr int64_t kDefaultVibrationMs = 400;

    virtual ~Haptics() = default;

    virtual bool CanVibrate() const = 0;

    void Vibrate(int64_t milliseconds);
    void Vibrate(std::span<const int64_t> pattern, int repeat);
    void DefaultVibration() { Vibrate(kDefaultVibrationMs); }
    // Stops the motor and forgets the pattern.
    void Cancel();
    // Real time (seconds) since the last frame; starts the pulses that fall due.
    void Update(double realDeltaSeconds);

    // A pattern is being played (including its pauses).
    bool IsActive() const { return mActive; }

protected:
    // Motor on for ms milliseconds from now; timeMs is the pattern's clock, for recording backends.
    virtual void StartPulse(double timeMs, int64_t ms) = 0;
    virtual void StopMotor(double timeMs) = 0;
    // The pattern clock: milliseconds of Update() time since this object was made.
    double NowMs() const { return mNowMs; }

private:
    void Advance();

    std::vector<int64_t> mPattern;
    int mRepeat = -1;
    bool mActive = false;
    int mIndex = 0;            // element of mPattern in progress
    double mElementEndMs = 0;  // when it ends, on the pattern clock
    double mNowMs = 0;
    bool mMotorMayRun = false;  // a pulse was started and may still be running
};

// The backend for this run: headless runs get a recording backend (it records what a phone would do);
// otherwise the SDL one (a phone's vibrator, else a game controller's rumble, else nothing); in a browser the
// Vibration API where the browser has it.
std::unique_ptr<Haptics> CreateHaptics(bool headless);

}  // namespace engine
