// What reaches the audio device, and when: reads the raw output of SDL's disk audio driver (16-bit stereo
// at 44.1 kHz, the device both the game and bare_sound open) from a named pipe as the driver writes it, and
// prints one line per sound that starts after a silence:
//   onset <seconds since the epoch, microseconds>
// the moment the write that carried its first non-silent sample arrived, plus that sample's place in the
// write (the sample is played that much after the write's start). A silence is at least 100 ms of zero
// samples. The tap-to-sound benchmark (scripts/bench.sh) sets SDL_DISKAUDIOFILE to the pipe.
//
// Usage: sound_onsets FIFO. Ends when the writer closes the pipe.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_onsets FIFO\n");
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);  // each read returns what the driver has written
    if (in < 0) {
        std::perror(argv[1]);
        return 2;
    }
    constexpr int kRate = 44100, kFrameBytes = 4, kSilentFrames = kRate / 10;
    std::vector<char> buffer(1 << 16);
    int64_t silent = kSilentFrames;  // the start counts as a silence
    std::vector<char> carry;         // a frame split between two reads
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got <= 0) break;
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        carry.insert(carry.end(), buffer.begin(), buffer.begin() + got);
        const std::size_t frames = carry.size() / kFrameBytes;
        for (std::size_t f = 0; f < frames; ++f) {
            int16_t left = 0, right = 0;
            std::memcpy(&left, &carry[f * kFrameBytes], 2);
            std::memcpy(&right, &carry[f * kFrameBytes + 2], 2);
            if (left == 0 && right == 0) {
                ++silent;
                continue;
            }
            if (silent >= kSilentFrames) {
                std::printf("onset %.6f\n", now + double(f) / kRate);
                std::fflush(stdout);
            }
            silent = 0;
        }
        carry.erase(carry.begin(), carry.begin() + std::ptrdiff_t(frames * kFrameBytes));
    }
    close(in);
    return 0;
}
