// The sound manager's settings: start-up, the stored form after each change, and what stored values read as.

#include <gtest/gtest.h>

#include "tests/game/audio/SoundFixture.h"

namespace brittle::test {
namespace {

// Drives the sound manager's static settings through start-up, single changes and reloads, and
// compares three things after each: the getters, the text stored under this key, and the number of
// writes counted by the store. The SoundTest fixture resets the manager's static state around each
// test, and StartManager creates the manager before calling Init. Tests that only read stored text
// call Init without creating a manager. The last test also runs frames, because its fade needs
// time to pass before the music source pauses.
constexpr const char* kKey = "SoundManager.Info";

TEST_F(SoundTest, FirstLaunchEnablesBothAtThreeQuartersAndWritesNothing) {
    SoundManager& m = StartManager();
    EXPECT_TRUE(SoundManager::initialized);
    EXPECT_TRUE(SoundManager::soundEnabled());
    EXPECT_TRUE(SoundManager::musicEnabled());
    EXPECT_FLOAT_EQ(SoundManager::soundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 0.75f);
    EXPECT_EQ(SoundManager::InfoKey(), kKey);
    // Both the counter and the stored text are checked: reading an absent key falls back to
    // defaults without saving them.
    EXPECT_EQ(store->setCount, 0);
    EXPECT_EQ(Stored(kKey), "<absent>");
    // The manager keeps its object across scene changes, with the music source on it and the game's tracks.
    EXPECT_EQ(SoundManager::instance, manager);
    EXPECT_EQ(m.gameObject().sceneName(), "DontDestroyOnLoad");
    ASSERT_TRUE(m.musicAudioSource);
    EXPECT_FALSE(m.musicAudioSource->playOnStart);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.75f);
    ASSERT_EQ(SoundManager::musicInfos.size(), 3u);
    EXPECT_EQ(SoundManager::musicInfos[0].name, "menu");
    EXPECT_EQ(SoundManager::musicInfos[1].name, "level_1");
    EXPECT_EQ(SoundManager::musicInfos[2].name, "level_2");
}

// The steps build on each other: each expected text carries the values left by the steps before
// it. Setting a value that is already current must neither write nor raise an event. Volumes are
// stored with at most two decimals, so 0.333 becomes 0.33, and 0.125, exactly half way, becomes
// 0.12.
TEST_F(SoundTest, EveryChangeRewritesTheWholeStoredForm) {
    StartManager();
    int soundEvents = 0, musicEvents = 0;
    SoundManager::OnSoundEnabledChange.Add([&] { ++soundEvents; });
    SoundManager::OnMusicEnabledChange.Add([&] { ++musicEvents; });
    struct Step {
        std::function<void()> change;
        const char* stored;  // nullptr: nothing written
    } steps[] = {
        {[] { SoundManager::SetSoundEnabled(false); }, R"({"se":0,"sv":0.75,"me":1,"mv":0.75})"},
        {[] { SoundManager::SetSoundEnabled(false); }, nullptr},
        {[] { SoundManager::SetSoundEnabled(true); }, R"({"se":1,"sv":0.75,"me":1,"mv":0.75})"},
        {[] { SoundManager::SetMusicEnabled(false); }, R"({"se":1,"sv":0.75,"me":0,"mv":0.75})"},
        {[] { SoundManager::SetSoundVolume(0.5f); }, R"({"se":1,"sv":0.5,"me":0,"mv":0.75})"},
        {[] { SoundManager::SetSoundVolume(1.f); }, R"({"se":1,"sv":1,"me":0,"mv":0.75})"},
        {[] { SoundManager::SetSoundVolume(1.f); }, nullptr},
        {[] { SoundManager::SetMusicVolume(0.333f); }, R"({"se":1,"sv":1,"me":0,"mv":0.33})"},
        {[] { SoundManager::SetMusicVolume(0.125f); }, R"({"se":1,"sv":1,"me":0,"mv":0.12})"},
    };
    // Holds the latest expected text, so that a step which writes nothing is still checked against
    // what the previous one left.
    std::string last = "<absent>";
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const int before = store->setCount;
        steps[i].change();
        if (steps[i].stored) last = steps[i].stored;
        EXPECT_EQ(store->setCount, before + (steps[i].stored ? 1 : 0));
        EXPECT_EQ(Stored(kKey), last);
    }
    // Two events for three calls: off, a repeated off that changes nothing, then on.
    EXPECT_EQ(soundEvents, 2);
    // Music was switched off at volume 0.75, so the later volume changes to 0.333 and 0.125 leave
    // it off and raise no second event.
    EXPECT_EQ(musicEvents, 1);
}

// A switch reads as on only when its number is 1 or its member is absent: 2 and -1 both give off.
// Text that is not a JSON object gives the defaults and one log line.
TEST_F(SoundTest, StoredSettingsAreReadAndBothVolumesPutAtThreeQuarters) {
    struct Case {
        const char* stored;
        bool sound, music, warned;
    } cases[] = {
        {R"({"se":0,"sv":0.3,"me":0,"mv":0.2})", false, false, false},
        {R"({"se":2,"sv":1,"me":1,"mv":1})", false, true, false},
        {R"({"se":1,"me":-1})", true, false, false},
        {R"({"mv":0.1})", true, true, false},
        {R"([1,2])", true, true, true},  // JSON, but not the settings' object
        {"se=0", true, true, true},
        {"", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Init has to read the store afresh for each case, so the state left by the previous case
        // is cleared first.
        SoundManager::ResetForTests();
        engine::Store().SetText(kKey, c.stored);
        // Taken after the test's own SetText, so that only a write made by Init could change it.
        const int sets = store->setCount;
        audio_test::LogLines log;
        SoundManager::Init();
        EXPECT_EQ(SoundManager::soundEnabled(), c.sound);
        EXPECT_EQ(SoundManager::musicEnabled(), c.music);
        EXPECT_FLOAT_EQ(SoundManager::soundVolume(), 0.75f);
        EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 0.75f);
        EXPECT_EQ(log.lines.size(), c.warned ? 1u : 0u);
        EXPECT_EQ(store->setCount, sets);  // reading writes nothing
    }
    // The stored volumes come back as 0.75 with the next save.
    SoundManager::ResetForTests();
    engine::Store().SetText(kKey, R"({"se":0,"sv":0.3,"me":1,"mv":0.2})");
    SoundManager::Init();
    // The stored switch is off, so this is a real change and causes a save; setting it to its
    // current value would write nothing.
    SoundManager::SetSoundEnabled(true);
    EXPECT_EQ(Stored(kKey), R"({"se":1,"sv":0.75,"me":1,"mv":0.75})");
}

TEST_F(SoundTest, MusicVolumeAtZeroDisablesMusicAndAboveZeroEnablesItAgain) {
    SoundManager& m = StartManager();
    SoundManager::PlayMusic(0);
    Frame();
    ASSERT_TRUE(m.musicAudioSource->isPlaying());
    SoundManager::SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.3f);

    std::vector<std::string> writes;
    const int before = store->setCount;
    int musicEvents = 0;
    SoundManager::OnMusicEnabledChange.Add([&] {
        ++musicEvents;
        // Reads the store inside the event, which proves that the new state is already saved when
        // listeners run.
        writes.push_back(Stored(kKey));
    });
    SoundManager::SetMusicVolume(0.f);
    // Two saves: the volume, then the switch (the event comes after the second).
    EXPECT_EQ(store->setCount, before + 2);
    // One event, and at that moment both the zero volume and the switched-off music are stored.
    EXPECT_EQ(writes, std::vector<std::string>{R"({"se":1,"sv":0.75,"me":0,"mv":0})"});
    EXPECT_FALSE(SoundManager::musicEnabled());
    // The music fades out and pauses; disabled, it stays silent.
    EXPECT_GT(FramesUntil([&] { return !m.volumeTween.IsActive(); }), 0);
    EXPECT_TRUE(m.musicAudioSource->isPaused());
    // One more second of frames, to show that nothing resumes the paused music while it is
    // disabled.
    Frame(60);
    EXPECT_TRUE(m.musicAudioSource->isPaused());

    SoundManager::SetMusicVolume(0.3f);
    EXPECT_TRUE(SoundManager::musicEnabled());
    // One event for the drop to zero and one for the rise from it. Unlike music switched off at a
    // volume above zero, music at zero is enabled by a new volume.
    EXPECT_EQ(musicEvents, 2);
    EXPECT_EQ(Stored(kKey), R"({"se":1,"sv":0.75,"me":1,"mv":0.3})");
    EXPECT_TRUE(m.musicAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(m.musicAudioSource->volume(), 0.3f);
}

}  // namespace
}  // namespace brittle::test
