#include "platform/services/Haptics.h"

#include <algorithm>

#include "SdlHaptics.h"
#include "platform/services/RecordingHaptics.h"
#if defined(__EMSCRIPTEN__)
#include "WebHaptics.h"
#endif

namespace engine {

void Haptics::Vibrate(int64_t milliseconds) {
    const int64_t pattern[] = {0, milliseconds};
    Vibrate(pattern, -1);
}

void Haptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
    if (!CanVibrate()) return;
    Cancel();
    mPattern.assign(pattern.begin(), pattern.end());
    for (int64_t& ms : mPattern) ms = std::max<int64_t>(ms, 0);
    // A repeat index outside the pattern plays it once, as does a repeating part that takes no time
    // (it would never end and never vibrate).
    mRepeat = repeat >= 0 && repeat < int(mPattern.size()) ? repeat : -1;
    if (mRepeat >= 0) {
        int64_t cycle = 0;
        for (size_t i = mRepeat; i < mPattern.size(); ++i) cycle += mPattern[i];
        if (cycle == 0) mRepeat = -1;
    }
    if (mPattern.empty()) return;
    mActive = true;
    mIndex = -1;
    mElementEndMs = mNowMs;
    Advance();
}

void Haptics::Cancel() {
    if (mMotorMayRun) StopMotor(mNowMs);
    mMotorMayRun = false;
    mActive = false;
    mPattern.clear();
}

void Haptics::Update(double realDeltaSeconds) {
    if (realDeltaSeconds > 0) mNowMs += realDeltaSeconds * 1000.0;
    Advance();
}

// Steps through every element that has ended by now; each vibrate element that begins starts its pulse at
// the time it was due (the device then times it).
void Haptics::Advance() {
    while (mActive && mElementEndMs <= mNowMs) {
        ++mIndex;
        if (mIndex >= int(mPattern.size())) {
            if (mRepeat < 0) {
                mActive = false;
                mMotorMayRun = false;  // the last pulse has run out by itself
                mPattern.clear();
                return;
            }
            mIndex = mRepeat;
        }
        const double start = mElementEndMs;
        mElementEndMs = start + double(mPattern[mIndex]);
        if (mIndex % 2 == 1 && mPattern[mIndex] > 0) {
            StartPulse(start, mPattern[mIndex]);
            mMotorMayRun = true;
        }
    }
}

std::unique_ptr<Haptics> CreateHaptics(bool headless) {
    if (headless) return std::make_unique<RecordingHaptics>();
#if defined(__EMSCRIPTEN__)
    return std::make_unique<WebHaptics>();
#else
    return std::make_unique<SdlHaptics>();
#endif
}

}  // namespace engine
