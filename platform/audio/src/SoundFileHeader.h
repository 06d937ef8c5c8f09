#pragma once
// What a sound file says of itself in its first bytes: the container (RIFF WAVE or Ogg Vorbis), the channels,
// the sample rate and, for WAV, the bytes of sound its data chunk holds. Reading it costs a few hundred bytes
// of the file, never a decode, so the start-up check can look at every clip and track quickly.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct SoundFileHeader {
    enum class Container { Wav, OggVorbis };
    Container container = Container::Wav;
    int channels = 0;
    int sampleRate = 0;       // frames per second
    uint64_t soundBytes = 0;  // WAV: the data chunk's size; Ogg: 0 (the stream's length is not in its head)
};

// The header of the file at path; nullopt with the reason in why when the file cannot be opened, is neither a
// WAV nor an Ogg Vorbis file, or is cut short before its sound (a WAV whose data chunk runs past the end).
std::optional<SoundFileHeader> ReadSoundFileHeader(const std::string& path, std::string* why);

}  // namespace engine
