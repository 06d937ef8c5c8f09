// The vibration manager against the recording haptics, played by the engine's frames.

#include <gtest/gtest.h>

#include "tests/game/audio/SoundFixture.h"

namespace brittle::test {
namespace {

constexpr const char* kKey = "VibrationManager.Info";

// Builds on SoundTest for its engine, its fresh store and the reset of the vibration manager's
// static state before and after each test.
class VibrationTest : public SoundTest {
protected:
    // Fresh haptics (their clock starts at 0) that can or cannot vibrate.
    engine::RecordingHaptics& NewHaptics(bool canVibrate = true) {
        // Install takes ownership of both devices and replaces the pair in use. The reference
        // returned below is to the newly installed haptics, so take a new one after each call and
        // drop the old.
        engine::AudioDevices::Install(std::make_unique<engine::NullAudioBackend>(),
                                      std::make_unique<engine::RecordingHaptics>(canVibrate));
        return audio_test::AudioContent::haptics();
    }
};

struct Kind {
    const char* name;
    void (*vibrate)();
    const char* motor;  // the motor's switches over the next second, milliseconds
};
// Times count from the moment the haptics were installed. The "nope" pattern is three pulses of 50
// ms, each after a pause of 100 ms: on at 100, 250 and 400, off at 150, 300 and 450.
const Kind kKinds[] = {
    {"peek", &VibrationManager::VibratePeek, "on@0 off@50"},
    {"pop", &VibrationManager::VibratePop, "on@0 off@100"},
    {"nope", &VibrationManager::VibrateNope, "on@100 off@150 on@250 off@300 on@400 off@450"},
    {"strong", &VibrationManager::VibrateStrong, "on@0 off@400"},
};

TEST_F(VibrationTest, FourKindsReachTheDeviceAndPlayOnTheFrames) {
    VibrationManager::Init();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        engine::RecordingHaptics& haptics = NewHaptics();
        k.vibrate();  // returns at once: the frames play the rest
        // One second of frames outlasts the longest pattern, which ends at 450 ms, so the last
        // switch off is in the record and the motor is idle.
        Frame(60);
        EXPECT_EQ(haptics.Describe(), k.motor);
        EXPECT_FALSE(haptics.IsActive());
    }
    // "nope" is still in its first pause when the call returns, and half way through after 16 frames (267
    // ms).
    engine::RecordingHaptics& haptics = NewHaptics();
    VibrationManager::VibrateNope();
    EXPECT_EQ(haptics.Describe(), "");
    // At 267 ms the second pulse, begun at 250, is still running. Its end at 300 is already in the
    // description, which is why IsActive is what tells that the motor is on.
    Frame(16);
    EXPECT_EQ(haptics.Describe(), "on@100 off@150 on@250 off@300");
    EXPECT_TRUE(haptics.IsActive());
}

TEST_F(VibrationTest, DisabledVibrationDoesNothingAtAll) {
    // The text is stored before Init, which reads the switch from it.
    engine::Store().SetText(kKey, R"({"ve":0})");
    VibrationManager::Init();
    EXPECT_FALSE(VibrationManager::vibrationEnabled());
    engine::RecordingHaptics& haptics = NewHaptics();
    for (const Kind& k : kKinds) k.vibrate();
    Frame(60);
    EXPECT_EQ(haptics.Describe(), "");
    // The user's switch and the device's ability are separate: switching vibration off does not
    // change what support reports.
    EXPECT_TRUE(VibrationManager::IsVibrationSupported());
}

// Numbers other than 1, here 0, 2 and -1, read as off. An absent key or an object without "ve"
// reads as on, and so does text that is not JSON, which also logs one line.
TEST_F(VibrationTest, TheStoredSwitchReadsEnabledExactlyForOne) {
    struct Case {
        const char* stored;  // nullptr: absent
        bool enabled, warned;
    } cases[] = {
        {nullptr, true, false},        {R"({"ve":1})", true, false},   {R"({"ve":0})", false, false},
        {R"({"ve":2})", false, false}, {R"({"ve":-1})", false, false}, {R"({})", true, false},
        {"ve=0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        VibrationManager::ResetForTests();
        if (c.stored) {
            engine::Store().SetText(kKey, c.stored);
        } else {
            // The cases share one store, so the key is deleted to keep the absent case independent
            // of its place in the table.
            engine::Store().DeleteKey(kKey);
        }
        const int sets = store->setCount;
        audio_test::LogLines log;
        VibrationManager::Init();
        EXPECT_EQ(VibrationManager::vibrationEnabled(), c.enabled);
        EXPECT_EQ(log.lines.size(), c.warned ? 1u : 0u);
        EXPECT_EQ(store->setCount, sets);
    }
}

TEST_F(VibrationTest, SwitchingOffAndOnWritesBothFormsAndNotifiesTwice) {
    VibrationManager::Init();
    int events = 0;
    VibrationManager::OnVibrationEnabledChange.Add([&] { ++events; });
    VibrationManager::SetVibrationEnabled(true);  // unchanged: nothing
    EXPECT_EQ(store->setCount, 0);
    VibrationManager::SetVibrationEnabled(false);
    EXPECT_EQ(Stored(kKey), R"({"ve":0})");
    VibrationManager::SetVibrationEnabled(true);
    EXPECT_EQ(Stored(kKey), R"({"ve":1})");
    EXPECT_EQ(events, 2);
    EXPECT_EQ(store->setCount, 2);
}

TEST_F(VibrationTest, SupportIsTheDevicesOwnAnswer) {
    NewHaptics(false);
    EXPECT_FALSE(VibrationManager::IsVibrationSupported());
    // A vibrate call on a device that cannot vibrate is allowed and leaves no trace in the record.
    VibrationManager::VibratePop();
    Frame(10);
    EXPECT_EQ(audio_test::AudioContent::haptics().Describe(), "");
    NewHaptics(true);
    EXPECT_TRUE(VibrationManager::IsVibrationSupported());
}

}  // namespace
}  // namespace brittle::test
