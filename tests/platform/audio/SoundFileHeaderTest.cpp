#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SoundFileHeader.h"
#include "tests/TempFolder.h"
#include "tests/platform/audio/AudioTestContent.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Le32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The first page of an Ogg Vorbis stream: the page head, one segment, the identification packet.
std::string OggHead(int channels, uint32_t rate, const std::string& codec = "vorbis") {
    std::string page = "OggS";
    page += std::string(1, '\0') + char(2) + std::string(8 + 4 + 4 + 4, '\0');  // version, first page, ...
    page += char(1);                                                            // one segment
    page += char(30);                                                           // of 30 bytes
    page += char(1) + codec + Le32(0) + char(channels) + Le32(rate);
    page += std::string(30 - 16, '\0');
    return page;
}

// The start-up check reads what a sound file says of itself, for both containers the game ships (WAV on the
// desktop, Ogg Vorbis in the browser), and names what is wrong with a file it cannot play.
TEST(SoundFileHeaderTest, ReadsWavAndOggHeadsAndNamesWhatIsWrong) {
    const brittle::test::TempFolder folder("brittle-sound-heads-");
    const fs::path& dir = folder.path();
    audio_test::WriteWav(dir / "tone.wav", 0.25);
    const std::string wav = Bytes(dir / "tone.wav");

    std::string stereoList = wav.substr(0, 12) + "LIST" + Le32(3) + "abc" + '\0' + wav.substr(12);
    stereoList[12 + 12 + 10] = 2;  // the format chunk's channels, behind the padded LIST chunk

    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        int channels;
        int rate;
        const char* why;
    };
    const Case cases[] = {
        {"tone.wav", wav, true, 1, 8000, ""},
        {"list-first.wav", stereoList, true, 2, 8000, ""},
        {"cut.wav", wav.substr(0, wav.size() - 100), false, 0, 0, "cut short"},
        {"no-data.wav", wav.substr(0, 36), false, 0, 0, "no data chunk"},
        {"tone.ogg", OggHead(2, 44100), true, 2, 44100, ""},
        {"opus.ogg", OggHead(2, 48000, "opusxx"), false, 0, 0, "not Ogg Vorbis"},
        {"cut.ogg", OggHead(1, 22050).substr(0, 30), false, 0, 0, "no Vorbis header"},
        {"text.wav", "just some words, no sound at all", false, 0, 0, "neither a WAV nor an Ogg"},
        {"tiny.wav", "RIFF", false, 0, 0, "too short"},
    };
    for (const Case& c : cases) {
        Write(dir / c.name, c.bytes);
        std::string why;
        const std::optional<engine::SoundFileHeader> header =
            engine::ReadSoundFileHeader((dir / c.name).string(), &why);
        ASSERT_EQ(header.has_value(), c.readable) << c.name << ": " << why;
        if (header) {
            EXPECT_EQ(header->channels, c.channels) << c.name;
            EXPECT_EQ(header->sampleRate, c.rate) << c.name;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
    EXPECT_EQ(engine::ReadSoundFileHeader((dir / "tone.wav").string(), nullptr)->soundBytes,
              4000u);  // a quarter second of 16-bit mono at 8 kHz
    EXPECT_FALSE(engine::ReadSoundFileHeader((dir / "missing.wav").string(), nullptr));
}

}  // namespace
