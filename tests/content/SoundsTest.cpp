// Checks the sounds and music the build synthesizes, as the game will find them in its content folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/WavFile.h"
#include "game/audio/SoundNames.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioDevices.h"
#include "platform/engine/Engine.h"
#include "tests/TempFolder.h"
#include "tools/sfx/Wav.h"

namespace brittle::test {
namespace {

enum class Kind { Effect, Hit, Click, Soft };

struct Expected {
    Kind kind;
    double minSeconds, maxSeconds;
};

// What each effect needs: the level's moments are heard whole, the click is short, and a hit rings for as
// long as its material does (glass and metal ring on).
std::optional<Expected> ExpectationOf(const std::string& name) {
    struct Named {
        std::string_view name;
        Expected expected;
    };
    static const Named kMoments[] = {
        {SoundNames::Explosion, {Kind::Effect, 1.0, 1.6}}, {SoundNames::Success, {Kind::Effect, 0.25, 0.6}},
        {SoundNames::Win, {Kind::Effect, 0.8, 1.5}},       {SoundNames::Fail, {Kind::Effect, 0.6, 1.1}},
        {SoundNames::Coins, {Kind::Effect, 0.6, 1.1}},     {SoundNames::ButtonTap, {Kind::Click, 0.04, 0.15}},
        {SoundNames::Miss, {Kind::Soft, 0.05, 0.25}},
    };
    static const Named kHits[] = {
        {"wood", {Kind::Hit, 0.1, 0.6}},    {"glass", {Kind::Hit, 0.5, 2.0}},
        {"ceramic", {Kind::Hit, 0.2, 0.8}}, {"metal", {Kind::Hit, 1.2, 3.0}},
        {"stone", {Kind::Hit, 0.2, 0.8}},
    };
    for (const Named& m : kMoments) {
        if (m.name == name) return m.expected;
    }
    // "hit_<material>_<variant>"
    for (const Named& h : kHits) {
        if (name.starts_with("hit_" + std::string(h.name) + "_")) return h.expected;
    }
    return std::nullopt;
}

// Every effect to check: each name the game can play (it must have a file), and every other file shipped
// under sounds/ (the hits' second variants).
std::vector<std::string> EffectsToCheck() {
    std::vector<std::string> names = SoundNames::Effects();
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRITTLE_CONTENT_DIR) + "/sounds", ec)) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

constexpr double kCeilingDb = -1.0;

double ToDb(double v) {
    return 20.0 * std::log10(std::max(v, 1e-12));
}

double PeakDb(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, double(std::fabs(s[i])));
    return ToDb(peak);
}

// Loudness over the active part: the RMS of the 10 ms windows within 20 dB of the loudest window, so a
// long quiet ring does not count against a short effect.
double ActiveRmsDb(const WavFile& wav) {
    const size_t window = size_t(wav.sampleRate / 100);
    std::vector<double> energy;
    for (size_t i = 0; i + window <= wav.samples.size(); i += window) {
        double e = 0;
        for (size_t k = 0; k < window; ++k) e += double(wav.samples[i + k]) * wav.samples[i + k];
        energy.push_back(e / double(window));
    }
    if (energy.empty()) return -240;
    const double loudest = *std::max_element(energy.begin(), energy.end());
    double sum = 0;
    int count = 0;
    for (double e : energy) {
        if (e >= loudest * 0.01) sum += e, ++count;
    }
    return ToDb(std::sqrt(sum / count));
}

WavFile Load(const std::string& folder, const std::string& name) {
    WavFile wav;
    std::string error;
    const std::string path = std::string(BRITTLE_CONTENT_DIR) + "/" + folder + "/" + name + ".wav";
    EXPECT_TRUE(ReadWav(path, wav, &error)) << path << ": " << error;
    return wav;
}

// Effects at 44.1 kHz; the music at half that (a smaller download), which the mixer converts on loading.
void ExpectGameFormat(const WavFile& wav, const std::string& name, int sampleRate = 44100) {
    EXPECT_EQ(wav.sampleRate, sampleRate) << name;
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.bitsPerSample, 16) << name;
}

TEST(Sounds, EveryEffectIsThereDecodesAndSoundsClean) {
    for (const std::string& name : EffectsToCheck()) {
        SCOPED_TRACE(name);
        const std::optional<Expected> e = ExpectationOf(name);
        ASSERT_TRUE(e) << "no length is known for this effect: say what it needs in ExpectationOf";
        WavFile wav = Load("sounds", name);
        ASSERT_FALSE(wav.samples.empty()) << "an empty clip";
        ExpectGameFormat(wav, name);
        EXPECT_GE(wav.Seconds(), e->minSeconds);
        EXPECT_LE(wav.Seconds(), e->maxSeconds);
        EXPECT_LE(PeakDb(wav.samples), kCeilingDb + 0.01) << "clipped or too hot";
        EXPECT_GT(ActiveRmsDb(wav), -30.0) << "silent or nearly";
        // Starts at once (an effect answers a tap) and dies away to silence, with no click at the end.
        EXPECT_GT(PeakDb(wav.samples, 0, 441), -30.0) << "slow to start";
        EXPECT_LT(PeakDb(wav.samples, wav.samples.size() - 220), -50.0) << "does not end in silence";
    }
}

TEST(Sounds, LoudnessIsMatchedAcrossEffects) {
    std::vector<double> main;
    struct Measured {
        std::string name;
        Kind kind;
        double db;
    };
    std::vector<Measured> all;
    for (const std::string& name : EffectsToCheck()) {
        const std::optional<Expected> e = ExpectationOf(name);
        ASSERT_TRUE(e) << name;
        WavFile wav = Load("sounds", name);
        const double db = ActiveRmsDb(wav);
        all.push_back({name, e->kind, db});
        if (e->kind == Kind::Effect) main.push_back(db);
    }
    ASSERT_FALSE(main.empty());
    std::sort(main.begin(), main.end());
    const double reference = main[main.size() / 2];
    // The effects of a level's moments sit within 3 dB of each other's middle; hits and the interface
    // click may be up to 6 dB softer, never louder; the miss is quiet: 6 to 14 dB under the moments.
    for (const Measured& m : all) {
        double low = m.kind == Kind::Effect ? -3.0 : -6.0, high = m.kind == Kind::Effect ? 3.0 : 1.0;
        if (m.kind == Kind::Soft) low = -14.0, high = -6.0;
        EXPECT_GE(m.db - reference, low) << m.name << " at " << m.db << " dB, reference " << reference;
        EXPECT_LE(m.db - reference, high) << m.name << " at " << m.db << " dB, reference " << reference;
    }
}

// Zero crossings per second: how bright a sound is (a low thump crosses a few hundred times, a ring of
// kilohertz modes thousands).
double CrossingsPerSecond(const WavFile& wav) {
    int crossings = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i)
        crossings += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0) ? 1 : 0;
    return crossings / wav.Seconds();
}

// The miss answers a tap without being taken for one that struck: softer, shorter and duller than every hit.
TEST(Sounds, TheMissIsSofterShorterAndDullerThanEveryHit) {
    const WavFile miss = Load("sounds", std::string(SoundNames::Miss));
    for (std::string_view material : SoundNames::HitMaterials) {
        const std::string name = SoundNames::HitSound(material);
        const WavFile hit = Load("sounds", name);
        EXPECT_LE(ActiveRmsDb(miss), ActiveRmsDb(hit) - 4.0) << name;
        EXPECT_LT(miss.Seconds(), hit.Seconds()) << name;
        EXPECT_LT(CrossingsPerSecond(miss), CrossingsPerSecond(hit) / 2) << name;
    }
}

TEST(Music, TracksAreCleanLoopsWithoutASeam) {
    for (std::string_view track : SoundNames::MusicTracks) {
        const std::string name(track);
        SCOPED_TRACE(name);
        WavFile wav = Load("music", name);
        ASSERT_GE(wav.samples.size(), 22050u) << "an empty or truncated track";
        ExpectGameFormat(wav, name, 22050);
        // Long enough not to tire a player who keeps it on (two sections each), short enough to load in a
        // frame or two and to keep the download small.
        EXPECT_GE(wav.Seconds(), 20.0);
        EXPECT_LE(wav.Seconds(), 40.05);
        EXPECT_LE(PeakDb(wav.samples), kCeilingDb + 0.01);
        EXPECT_GT(ActiveRmsDb(wav), -32.0);

        // Seamless: the step from the last sample to the first is as predictable as any step inside the
        // track (a linear prediction from the two samples before it errs no more than it does 99.9 % of
        // the time elsewhere), and the loop neither fades out at its end nor in at its start.
        const auto& s = wav.samples;
        const size_t n = s.size();
        std::vector<double> errors;
        for (size_t i = 2; i < n; ++i) errors.push_back(std::fabs(s[i] - (2.0 * s[i - 1] - s[i - 2])));
        std::sort(errors.begin(), errors.end());
        const double typical = errors[errors.size() * 999 / 1000];
        const double seam = std::fabs(s[0] - (2.0 * s[n - 1] - s[n - 2]));
        EXPECT_LE(seam, typical) << "a click where the loop wraps";
        const size_t tenth = size_t(wav.sampleRate / 10);
        std::vector<float> head(s.begin(), s.begin() + long(tenth)), tail(s.end() - long(tenth), s.end());
        WavFile h{wav.sampleRate, 1, 16, 1, head}, t{wav.sampleRate, 1, 16, 1, tail};
        EXPECT_NEAR(ActiveRmsDb(h), ActiveRmsDb(t), 9.0) << "fades at the loop point";
    }
}

// The checks above rest on the reader refusing a clip that has no sound or is cut short.
TEST(Sounds, TheReaderRefusesEmptyAndCutShortClips) {
    const brittle::test::TempFolder folder("brittle-sounds-");
    const std::string path = (folder / "reader.wav").string();
    struct Case {
        const char* what;
        uint32_t declared, held;
        bool readable;
    } cases[] = {
        {"two samples", 4, 4, true},
        {"an empty data chunk", 0, 0, false},
        {"a data chunk ending inside a sample", 5, 5, false},
        {"a file cut short inside its data", 400, 100, false},
    };
    for (const Case& c : cases) {
        // A 44.1 kHz file whose data chunk declares `declared` bytes and holds `held`.
        std::ofstream(path, std::ios::binary)
            << sfx::WavHeader(c.declared, 44100) + std::string(c.held, '\x10');
        WavFile wav;
        std::string error;
        EXPECT_EQ(ReadWav(path, wav, &error), c.readable) << c.what << ": " << error;
        if (c.readable) {
            EXPECT_EQ(wav.samples.size(), c.declared / 2) << c.what;
        }
    }
}

// The game's own way in: every name it can play, asked for by resource path on the engine with the headless
// backend, gives a clip of the file's length in the next frame.
TEST(Sounds, EveryNameTheGameCanPlayLoadsThroughTheEngine) {
    engine::Engine engine;
    struct RootGuard {
        std::filesystem::path previous = engine::Resources::contentRoot();
        ~RootGuard() { engine::Resources::SetContentRoot(previous); }
    } guard;
    engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    engine::AudioDevices::InstallForRun(true);
    struct Asked {
        std::string folder, name;
        engine::AssetRequest<engine::AudioClip> request;
    };
    std::vector<Asked> asked;
    for (const std::string& name : SoundNames::Effects())
        asked.push_back({"sounds", name, engine::AudioClips::LoadAsync("Sounds/" + name)});
    for (std::string_view track : SoundNames::MusicTracks)
        asked.push_back(
            {"music", std::string(track), engine::AudioClips::LoadAsync("Music/" + std::string(track))});
    engine.RunFrame(engine::Engine::kDefaultFrameTime);
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.folder + "/" + a.name);
        ASSERT_TRUE(a.request.isDone());
        ASSERT_NE(a.request.result(), nullptr);
        EXPECT_FALSE(a.request.result()->IsEmpty());
        EXPECT_EQ(a.request.result()->Name(), a.name);
        EXPECT_NEAR(a.request.result()->Length(), Load(a.folder, a.name).Seconds(), 1e-3);
    }
}

}  // namespace
}  // namespace brittle::test
