/*
 * Reads the format facts of a sound file from its header without decoding the sound.
 * ReadSoundFileHeader measures the file, checks the first 12 bytes and hands the open stream to
 * ReadWav or ReadOgg. Each of these seeks to where it needs to start, fills the header and reports
 * failure through Fail, which writes the reason when the caller wants one. A partly filled header
 * is dropped on failure.
 */
#include "SoundFileHeader.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Builds the value byte by byte, so it does not depend on the machine's byte order or on
// alignment: 44 AC 00 00 (hex) gives 0xAC44, which is 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// RIFF chunks in order: "fmt " gives the format, "data" the sound; other chunks (LIST, fact...) are skipped.
// The WAV formats SDL's reader decodes: PCM, MS ADPCM, IEEE float, A-law, mu-law, IMA ADPCM, extensible.
bool ReadWav(std::ifstream& in, uint64_t fileSize, SoundFileHeader& out, std::string* why) {
    out.container = SoundFileHeader::Container::Wav;
    // Skips "RIFF", the 4-byte RIFF size and "WAVE"; the first chunk starts at byte 12.
    uint64_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        // Held in 64 bits so that the sums with at below cannot wrap, even for a size near 4 GiB.
        const uint64_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            // The first 16 bytes are common to the accepted formats. A longer chunk's extra bytes
            // are passed over by the seek at the top of the next round.
            if (size < 16 || !in.read(reinterpret_cast<char*>(format), 16))
                return Fail(why, "its format chunk is cut short");
            const uint16_t tag = Le16(format);
            if (tag != 1 && tag != 2 && tag != 3 && tag != 6 && tag != 7 && tag != 0x11 && tag != 0xFFFE) {
                return Fail(why, "its sound is in a WAV format the game does not decode");
            }
            out.channels = Le16(format + 2);
            out.sampleRate = int(Le32(format + 4));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(why, "its sound comes before its format");
            // With at = 36 and size = 1000 the file must have at least 1044 bytes.
            if (at + 8 + size > fileSize)
                return Fail(why, "it is cut short: its sound runs past the end of the file");
            out.soundBytes = size;
            return true;
        }
        // A chunk of size 5 advances by 8 + 5 + 1 = 14, one of size 6 also by 14. Without the pad
        // byte the next chunk name would be read one byte off.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return Fail(why, "it holds no sound (no data chunk)");
}

// The first Ogg page carries the Vorbis identification packet: 0x01 "vorbis", version, channels, rate.
bool ReadOgg(std::ifstream& in, SoundFileHeader& out, std::string* why) {
    out.container = SoundFileHeader::Container::OggVorbis;
    unsigned char page[27];
    // The caller has already consumed 12 bytes, so the page is read again from its start.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) return Fail(why, "its first Ogg page is cut short");
    std::array<unsigned char, 255> segments{};
    // The last byte of the fixed page header counts the entries of the segment table that follows.
    // One byte holds at most 255, which is the size of segments.
    const int count = page[26];
    if (!in.read(reinterpret_cast<char*>(segments.data()), count))
        return Fail(why, "its first Ogg page is cut short");
    unsigned char id[16];
    // Sixteen bytes reach just to the end of the sample rate (bytes 12 to 15), so the first
    // segment must be at least that long.
    if (count == 0 || segments[0] < 16 || !in.read(reinterpret_cast<char*>(id), 16)) {
        return Fail(why, "its first Ogg page holds no Vorbis header");
    }
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
        return Fail(why, "it is an Ogg file but not Ogg Vorbis");
    if (Le32(id + 7) != 0) return Fail(why, "its Vorbis version is not one the game decodes");
    out.channels = id[11];
    out.sampleRate = int(Le32(id + 12));
    return true;
}

}  // namespace

std::optional<SoundFileHeader> ReadSoundFileHeader(const std::string& path, std::string* why) {
    // Opened at the end so that tellg gives the file size; the stream is then rewound for the
    // magic bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (why) *why = "cannot be opened";
        return std::nullopt;
    }
    const uint64_t fileSize = uint64_t(std::streamoff(in.tellg()));
    in.seekg(0);
    unsigned char magic[12] = {};
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(magic), 12)) {
        if (why) *why = "too short to be a sound";
        return std::nullopt;
    }
    SoundFileHeader header;
    bool ok = false;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        ok = ReadWav(in, fileSize, header, why);
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
        ok = ReadOgg(in, header, why);
    } else if (why) {
        *why = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) return std::nullopt;
    return header;
}

}  // namespace engine
