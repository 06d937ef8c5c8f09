#pragma once
// The one WAV layout the game's sounds come in: 16-bit mono integer PCM, a RIFF/WAVE file with a 16-byte
// "fmt " chunk and one "data" chunk, little-endian on every machine. The synthesizer writes the game's
// effects and music in it; the tests write their short clips (and deliberately damaged ones) with the same
// code. Header only: the synthesizer is built apart from the game's libraries.

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

namespace wav_detail {
inline void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xffff));
    Put16(s, uint16_t(v >> 16));
}
}  // namespace wav_detail

// The 44 bytes in front of the samples: a data chunk that says it holds `dataBytes` bytes, `rate` samples per
// second. The samples follow it; a file that holds fewer than it says is cut short.
inline std::string WavHeader(uint32_t dataBytes, uint32_t rate) {
    using wav_detail::Put16;
    using wav_detail::Put32;
    std::string s = "RIFF";
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // integer PCM
    Put16(s, 1);  // mono
    Put32(s, rate);
    Put32(s, rate * 2);  // bytes per second
    Put16(s, 2);         // bytes per sample frame
    Put16(s, 16);        // bits per sample
    s += "data";
    Put32(s, dataBytes);
    return s;
}

// A whole file holding the samples.
inline std::string WavBytes(const std::vector<int16_t>& samples, uint32_t rate) {
    std::string s = WavHeader(uint32_t(samples.size() * 2), rate);
    s.reserve(s.size() + samples.size() * 2);
    for (int16_t v : samples) wav_detail::Put16(s, uint16_t(v));
    return s;
}

}  // namespace sfx
