// Checks the sounds and music the build synthesizes, as the game will find them in its content folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/WavFile.h"

namespace brittle::test {
namespace {

enum class Kind { Effect, Hit, Click };

struct Expected {
    const char* name;
    Kind kind;
    double minSeconds, maxSeconds;
};

// Every effect the game can play under "Sounds/": the level's and win panel's effects, the interface
// click, and the hit sounds the breakable objects name (two variants of each material).
const Expected kEffects[] = {
    {"explosion", Kind::Effect, 1.0, 1.6},    {"success", Kind::Effect, 0.25, 0.6},
    {"win", Kind::Effect, 0.8, 1.5},          {"fail", Kind::Effect, 0.6, 1.1},
    {"coins", Kind::Effect, 0.6, 1.1},        {"button_tap", Kind::Click, 0.04, 0.15},
    {"hit_wood_1", Kind::Hit, 0.1, 0.6},      {"hit_wood_2", Kind::Hit, 0.1, 0.6},
    {"hit_glass_1", Kind::Hit, 0.5, 2.0},     {"hit_glass_2", Kind::Hit, 0.5, 2.0},
    {"hit_ceramic_1", Kind::Hit, 0.2, 0.8},   {"hit_ceramic_2", Kind::Hit, 0.2, 0.8},
    {"hit_metal_1", Kind::Hit, 1.2, 3.0},     {"hit_metal_2", Kind::Hit, 1.2, 3.0},
    {"hit_stone_1", Kind::Hit, 0.2, 0.8},     {"hit_stone_2", Kind::Hit, 0.2, 0.8},
};
const char* const kMusic[] = {"menu", "level_1", "level_2"};

constexpr double kCeilingDb = -1.0;

double ToDb(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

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

void ExpectGameFormat(const WavFile& wav, const std::string& name) {
    EXPECT_EQ(wav.sampleRate, 44100) << name;
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.bitsPerSample, 16) << name;
}

TEST(Sounds, EveryEffectIsThereDecodesAndSoundsClean) {
    for (const Expected& e : kEffects) {
        SCOPED_TRACE(e.name);
        WavFile wav = Load("sounds", e.name);
        if (wav.samples.empty()) continue;
        ExpectGameFormat(wav, e.name);
        EXPECT_GE(wav.Seconds(), e.minSeconds);
        EXPECT_LE(wav.Seconds(), e.maxSeconds);
        EXPECT_LE(PeakDb(wav.samples), kCeilingDb + 0.01) << "clipped or too hot";
        EXPECT_GT(ActiveRmsDb(wav), -30.0) << "silent or nearly";
        // Starts at once (an effect answers a tap) and dies away to silence, with no click at the end.
        EXPECT_GT(PeakDb(wav.samples, 0, 441), -30.0) << "slow to start";
        EXPECT_LT(PeakDb(wav.samples, wav.samples.size() - 220), -50.0) << "does not end in silence";
    }
}

TEST(Sounds, LoudnessIsMatchedAcrossEffects) {
    std::vector<double> main;
    std::vector<std::pair<const Expected*, double>> all;
    for (const Expected& e : kEffects) {
        WavFile wav = Load("sounds", e.name);
        const double db = ActiveRmsDb(wav);
        all.push_back({&e, db});
        if (e.kind == Kind::Effect) main.push_back(db);
    }
    ASSERT_FALSE(main.empty());
    std::sort(main.begin(), main.end());
    const double reference = main[main.size() / 2];
    // The effects of a level's moments sit within 3 dB of each other's middle; hits and the interface
    // click may be up to 6 dB softer, never louder.
    for (const auto& [e, db] : all) {
        const double low = e->kind == Kind::Effect ? -3.0 : -6.0, high = e->kind == Kind::Effect ? 3.0 : 1.0;
        EXPECT_GE(db - reference, low) << e->name << " at " << db << " dB, reference " << reference;
        EXPECT_LE(db - reference, high) << e->name << " at " << db << " dB, reference " << reference;
    }
}

TEST(Music, TracksAreShortCleanLoopsWithoutASeam) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        WavFile wav = Load("music", name);
        if (wav.samples.size() < 1000) continue;
        ExpectGameFormat(wav, name);
        EXPECT_GE(wav.Seconds(), 8.0);
        EXPECT_LE(wav.Seconds(), 16.05);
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
        std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
        WavFile h{44100, 1, 16, 1, head}, t{44100, 1, 16, 1, tail};
        EXPECT_NEAR(ActiveRmsDb(h), ActiveRmsDb(t), 9.0) << "fades at the loop point";
    }
}

}  // namespace
}  // namespace brittle::test
