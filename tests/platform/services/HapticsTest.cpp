#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SdlHaptics.h"
#include "platform/services/RecordingHaptics.h"

namespace engine {
namespace {

// Runs `ms` milliseconds of frames of `frameMs` each.
void RunFrames(Haptics& h, double ms, double frameMs = 10) {
    for (double t = 0; t < ms - 1e-9; t += frameMs) h.Update(frameMs / 1000.0);
}

TEST(Haptics, PatternPlayedOnceAlternatesPauseAndVibration) {
    RecordingHaptics h;
    const int64_t nope[] = {100, 50, 100, 50, 100, 50};
    h.Vibrate(nope, -1);
    EXPECT_EQ(h.Describe(), "");  // the pattern starts with a pause
    RunFrames(h, 440);
    EXPECT_TRUE(h.IsActive());
    RunFrames(h, 1000);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(h.Describe(), "on@100 off@150 on@250 off@300 on@400 off@450");
}

TEST(Haptics, PulsesKeepTheirLengthWhateverTheFrameLength) {
    // 40 ms frames: every switch falls inside a frame, yet each pulse is started when it is due and
    // lasts its full length (the motor times it, the frame does not).
    RecordingHaptics h;
    const int64_t pattern[] = {30, 50, 25, 15};
    h.Vibrate(pattern, -1);
    RunFrames(h, 400, 40);
    EXPECT_EQ(h.Describe(), "on@30 off@80 on@105 off@120");
}

TEST(Haptics, RepeatIndexLoopsFromThatElementUntilCancelled) {
    RecordingHaptics h;
    const int64_t pattern[] = {0, 100, 200, 50};
    h.Vibrate(pattern, 2);
    RunFrames(h, 820);
    EXPECT_EQ(h.Describe(), "on@0 off@100 on@300 off@350 on@550 off@600 on@800 off@850");
    // Cancel in the middle of a pulse cuts it there, and nothing follows.
    h.Cancel();
    EXPECT_FALSE(h.IsActive());
    RunFrames(h, 1000);
    EXPECT_EQ(h.Describe(), "on@0 off@100 on@300 off@350 on@550 off@600 on@800 off@820");
}

TEST(Haptics, PlainVibrationsAndReplacement) {
    RecordingHaptics h;
    h.DefaultVibration();
    EXPECT_EQ(h.Describe(), "on@0 off@400");
    RunFrames(h, 100);
    h.Vibrate(50);  // replaces the default one, which stops now
    RunFrames(h, 500);
    EXPECT_EQ(h.Describe(), "on@0 off@100 on@100 off@150");
    EXPECT_FALSE(h.IsActive());
}

TEST(Haptics, OddPatternsEndAndDevicesWithoutVibratorDoNothing) {
    struct Case {
        std::vector<int64_t> pattern;
        int repeat;
        const char* events;
    } cases[] = {
        {{}, -1, ""},
        {{0, 0}, 0, ""},                // a repeating part of no time would never end: played once
        {{10, 20}, 5, "on@10 off@30"},  // repeat index past the end: once
        {{-5, 20, -1, 10}, -1, "on@0 off@20 on@20 off@30"},  // negative times count as 0
    };
    for (const Case& c : cases) {
        RecordingHaptics h;
        h.Vibrate(c.pattern, c.repeat);
        RunFrames(h, 200);
        EXPECT_EQ(h.Describe(), c.events);
        EXPECT_FALSE(h.IsActive());
    }
    RecordingHaptics none(false);
    none.DefaultVibration();
    const int64_t pattern[] = {0, 10};
    none.Vibrate(pattern, 0);
    RunFrames(none, 100);
    EXPECT_TRUE(none.Events().empty());
    EXPECT_FALSE(none.IsActive());
}

TEST(Haptics, SdlBackendWithoutDeviceIsQuiet) {
    // Test machines have neither a vibrator nor a controller; the calls must simply do nothing.
    SdlHaptics h;
    if (h.CanVibrate()) GTEST_SKIP() << "a vibrating device is attached";
    h.DefaultVibration();
    h.Update(0.5);
    h.Cancel();
    EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace engine
