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
#include "platform/core/Engine.h"
#include "platform/services/RecordingHaptics.h"

namespace audio_test {

// 16-bit mono PCM at 8 kHz: a 440 Hz tone at half scale, `seconds` long (a multiple of 1/8000 s).
inline void WriteWav(const std::filesystem::path& path, double seconds) {
    constexpr int kRate = 8000;
    const auto frames = uint32_t(std::lround(seconds * kRate));
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = int16_t(16000 * std::sin(2 * 3.14159265 * 440 * i / kRate));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);  // integer PCM
    u16(out, 1);  // mono
    u32(out, kRate);
    u32(out, kRate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(frames * 2));
}

class AudioContent {
public:
    AudioContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brittle-audio-XXXXXX").string();
        mDir = mkdtemp(pattern.data());
        mPrevious = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(mDir);
        engine::AudioDevices::InstallForRun(true);
    }
    ~AudioContent() {
        engine::Resources::SetContentRoot(mPrevious);
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    AudioContent(const AudioContent&) = delete;
    AudioContent& operator=(const AudioContent&) = delete;

    // <root>/sounds/<name>.wav and <root>/music/<name>.wav.
    void Sound(const std::string& name, double seconds) const {
        WriteWav(mDir / "sounds" / (name + ".wav"), seconds);
    }
    void Music(const std::string& name, double seconds) const {
        WriteWav(mDir / "music" / (name + ".wav"), seconds);
    }
    const std::filesystem::path& dir() const { return mDir; }

    static engine::NullAudioBackend& audio() {
        return dynamic_cast<engine::NullAudioBackend&>(engine::AudioDevices::backend());
    }
    static engine::RecordingHaptics& haptics() {
        return dynamic_cast<engine::RecordingHaptics&>(engine::AudioDevices::haptics());
    }

private:
    std::filesystem::path mDir, mPrevious;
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
