#pragma once
// A small reader of PCM WAV files for checking generated sounds: RIFF/WAVE with a "fmt " and a "data"
// chunk, other chunks skipped. Only what the checks need: 16-bit integer PCM, any rate and channel count.

#include <cstdint>
#include <string>
#include <vector>

namespace brittle::test {

struct WavFile {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int format = 0;              // 1 = integer PCM
    std::vector<float> samples;  // first channel, scaled to [-1, 1)

    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Reads path; false with a reason in *error when the file is missing, is no 16-bit PCM WAV, or its sound is
// empty or cut short (a data chunk with no samples, or one that ends inside a sample frame or the file).
bool ReadWav(const std::string& path, WavFile& wav, std::string* error);

}  // namespace brittle::test
