#pragma once
// A temporary content root (the previous one comes back afterwards) holding short WAV files of exact lengths,
// written by the test, and the headless audio (null backend awaiting its decodes, recording haptics)
// installed on the test's engine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioDevices.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/services/RecordingHaptics.h"
#include "tests/TempFolder.h"
#include "tools/sfx/Wav.h"

namespace audio_test {

// 16-bit mono PCM at 8 kHz: a 440 Hz tone at half scale, `seconds` long (a multiple of 1/8000 s).
inline void WriteWav(const std::filesystem::path& path, double seconds) {
    constexpr int kRate = 8000;
    const auto frames = uint32_t(std::lround(seconds * kRate));
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = int16_t(16000 * std::sin(2 * 3.14159265 * 440 * i / kRate));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << sfx::WavBytes(samples, kRate);
}

class AudioContent {
public:
    AudioContent() {
        mPrevious = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(mFolder.path());
        engine::AudioDevices::InstallForRun(true);
    }
    ~AudioContent() { engine::Resources::SetContentRoot(mPrevious); }
    AudioContent(const AudioContent&) = delete;
    AudioContent& operator=(const AudioContent&) = delete;

    // <root>/sounds/<name>.wav and <root>/music/<name>.wav.
    void Sound(const std::string& name, double seconds) const {
        WriteWav(mFolder / "sounds" / (name + ".wav"), seconds);
    }
    void Music(const std::string& name, double seconds) const {
        WriteWav(mFolder / "music" / (name + ".wav"), seconds);
    }
    const std::filesystem::path& dir() const { return mFolder.path(); }

    static engine::NullAudioBackend& audio() {
        return dynamic_cast<engine::NullAudioBackend&>(engine::AudioDevices::backend());
    }
    static engine::RecordingHaptics& haptics() {
        return dynamic_cast<engine::RecordingHaptics&>(engine::AudioDevices::haptics());
    }

private:
    brittle::test::TempFolder mFolder{"brittle-audio-"};
    std::filesystem::path mPrevious;
};

// Collects warning and error lines while it lives.
class LogLines {
public:
    LogLines() {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~LogLines() { engine::Log::SetCapture({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    std::vector<std::string> lines;
};

}  // namespace audio_test
