/*
 * Reads a whole file into memory and walks its RIFF chunks from byte 12, taking the format from
 * the fmt chunk and then the first channel's samples from the data chunk, where it stops. The
 * format must come first, because it decides how the data is checked and stepped through. Failures
 * write to error, which must not be null, and may leave wav partly filled.
 */
#include "content/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace brittle::test {
namespace {
// The top byte is widened before its shift, because a value of 0x80 or more would reach an int's
// sign bit.
uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
}  // namespace

bool ReadWav(const std::string& path, WavFile& wav, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return *error = "cannot open " + path, false;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return *error = "not a RIFF/WAVE file", false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + at;
        const uint32_t size = U32(chunk + 4);
        if (at + 8 + size > b.size()) return *error = "chunk runs past the end of the file", false;
        const unsigned char* body = chunk + 8;
        // The last field read ends at byte 16.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            wav.format = U16(body);
            wav.channels = U16(body + 2);
            wav.sampleRate = int(U32(body + 4));
            wav.bitsPerSample = U16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return *error = "data before fmt", false;
            if (wav.format != 1 || wav.bitsPerSample != 16 || wav.channels < 1) {
                return *error = "not 16-bit integer PCM", false;
            }
            const size_t frame = 2 * size_t(wav.channels);
            if (size == 0) return *error = "the data chunk is empty", false;
            if (size % frame != 0) return *error = "the data chunk ends inside a sample frame", false;
            wav.samples.clear();
            for (size_t i = 0; i + frame <= size; i += frame) {
                // Maps -32768 to -1.0 and 16384 to 0.5.
                wav.samples.push_back(float(int16_t(U16(body + i))) / 32768.f);
            }
            return true;
        }
        // Chunks are padded to even length: size 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    return *error = "no data chunk", false;
}

}  // namespace brittle::test
