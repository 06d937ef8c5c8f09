#pragma once
// The sound manager's tests: a fresh engine with the headless audio, a fresh SQLite store, short sounds and
// tracks of known lengths in a temporary content root, and the manager's static state reset around each.

#include <gtest/gtest.h>

#include <string>

#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "tests/game/ContentFixture.h"
#include "tests/platform/audio/AudioTestContent.h"

namespace brittle::test {

class SoundTest : public ::testing::Test {
protected:
    // Effect and track lengths, seconds.
    static constexpr double kExplosion = 0.5, kHit = 0.25, kMenu = 0.5, kLevel1 = 0.4, kLevel2 = 0.6;

    SoundTest() {
        SoundManager::ResetForTests();
        VibrationManager::ResetForTests();
        content.Sound("explosion", kExplosion);
        content.Sound("hit_wood_1", kHit);
        content.Music("menu", kMenu);
        content.Music("level_1", kLevel1);
        content.Music("level_2", kLevel2);
    }
    ~SoundTest() override {
        SoundManager::ResetForTests();
        VibrationManager::ResetForTests();
    }

    // The manager as the first scene makes it, then Init as the bootstrap calls it.
    SoundManager& StartManager() {
        manager = CreateSoundManager();
        SoundManager::Init();
        return *manager;
    }
    void Frame(int count = 1) { engine.RunFrames(count); }
    // Frames until the condition holds (at most `limit`); the number run, or -1.
    template <class F>
    int FramesUntil(F&& condition, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (condition()) return i;
        }
        return -1;
    }
    std::string Stored(std::string_view key) { return engine::Store().GetString(key, "<absent>"); }
    static engine::NullAudioBackend& audio() { return audio_test::AudioContent::audio(); }

    engine::Engine engine;
    audio_test::AudioContent content;
    FreshStore store;
    engine::Ref<SoundManager> manager;
};

}  // namespace brittle::test
