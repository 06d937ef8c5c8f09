#include "Effects.h"

#include <algorithm>

namespace sfx {
namespace {

// Effects are mastered to this loudness; hits and the interface click sit a little under it, since they
// repeat quickly and sit under the music of play.
constexpr double kEffectDb = -16.0;
constexpr double kHitDb = -18.0;
constexpr double kClickDb = -20.0;
constexpr double kSoftDb = -28.0;  // a tap that strikes nothing: heard, not a hit

// ---- hits: modal bodies excited by a contact pulse --------------------------------------------------

// Wood: few low modes with strong damping that grows with frequency; a soft, ~1 ms contact and a short
// burst of filtered noise give the dry "knock" of a box side.
Buffer Wood(uint64_t seed, double pitch) {
    Random random(seed);
    Buffer out(Samples(0.32), 0.f);
    std::vector<Mode> modes = {
        {182 * pitch, 0.05, 0.5},    {391 * pitch, 0.04, 1.0},    {618 * pitch, 0.03, 0.9},
        {947 * pitch, 0.02, 0.7},    {1406 * pitch, 0.013, 0.45}, {2093 * pitch, 0.008, 0.25},
        {3010 * pitch, 0.005, 0.12},
    };
    for (Mode& m : modes) m.hz *= random.Range(0.97, 1.03);
    StrikeModes(out, 0, modes, Pulse(0.0007, 0.002));
    NormalizePeak(out);
    Buffer knock = NoiseBurst(random, 0.02, 0.003);
    LowPassInPlace(knock, 3000);
    NormalizePeak(knock, 0.3);
    MixInto(out, knock, 0, 1.0);
    HighPassInPlace(out, 60);
    FadeOut(out, 0.05);
    return out;
}

// Glass: high, sparse, lightly damped modes in the ratios of a thin glass shell; every mode is a pair a
// hertz or two apart so the ring beats; a very short contact makes the clink bright.
Buffer Glass(uint64_t seed, double pitch) {
    Random random(seed);
    Buffer out(Samples(1.3), 0.f);
    const double f0 = 1870 * pitch;
    const double ratios[] = {1.0, 2.32, 4.25, 6.63, 9.38};
    const double taus[] = {0.55, 0.38, 0.22, 0.12, 0.07};
    const double amps[] = {1.0, 0.7, 0.45, 0.3, 0.18};
    std::vector<Mode> modes;
    for (int i = 0; i < 5; ++i) {
        double f = f0 * ratios[i] * random.Range(0.99, 1.01);
        double beat = random.Range(0.8, 2.5);
        modes.push_back({f - beat / 2, taus[i], amps[i] * 0.5});
        modes.push_back({f + beat / 2, taus[i] * 0.9, amps[i] * 0.5});
    }
    StrikeModes(out, 0, modes, Pulse(0.00012, 0.001));
    NormalizePeak(out);
    Buffer tick = NoiseBurst(random, 0.006, 0.0008);
    HighPassInPlace(tick, 5000);
    NormalizePeak(tick, 0.3);
    MixInto(out, tick, 0, 1.0);
    HighPassInPlace(out, 300);
    FadeOut(out, 0.25);
    return out;
}

// Ceramic: a stiff plate of irregular, moderately damped modes, struck several times within a few tens of
// milliseconds by the micro-fractures of a crack, each a small burst of bright noise.
Buffer Ceramic(uint64_t seed, double pitch) {
    Random random(seed);
    Buffer out(Samples(0.45), 0.f);
    std::vector<Mode> modes = {
        {1390 * pitch, 0.11, 1.0},   {2210 * pitch, 0.085, 0.8}, {3120 * pitch, 0.06, 0.6},
        {4460 * pitch, 0.045, 0.45}, {5830 * pitch, 0.03, 0.3},  {7350 * pitch, 0.02, 0.2},
    };
    for (Mode& m : modes) m.hz *= random.Range(0.97, 1.03);
    StrikeModes(out, 0, modes, Pulse(0.0003, 0.001));
    NormalizePeak(out);
    double t = 0.004;
    for (int i = 0; i < 7; ++i) {
        t += random.Range(0.003, 0.012);
        Buffer crack = NoiseBurst(random, 0.004, random.Range(0.0004, 0.0012));
        HighPassInPlace(crack, 1800);
        Buffer ring(out.size() - Samples(t), 0.f);
        StrikeModes(ring, 0, modes, crack);
        NormalizePeak(ring);
        NormalizePeak(crack);
        double gain = 0.45 * random.Range(0.4, 1.0) * (1.0 - i / 9.0);
        MixInto(out, ring, Samples(t), gain);
        MixInto(out, crack, Samples(t), gain * 0.5);
    }
    HighPassInPlace(out, 400);
    FadeOut(out, 0.08);
    return out;
}

// Metal: a clang of many inharmonic modes (bar and plate ratios) with long decays, each split into a
// beating pair; the slow beating of the high modes is the shimmer that follows the hit.
Buffer Metal(uint64_t seed, double pitch) {
    Random random(seed);
    Buffer out(Samples(2.2), 0.f);
    const double f0 = 330 * pitch;
    const double ratios[] = {1.0, 1.51, 2.03, 2.76, 3.42, 4.16, 5.40, 6.27, 7.91, 8.93, 11.2, 13.6};
    std::vector<Mode> modes;
    for (int i = 0; i < 12; ++i) {
        double f = f0 * ratios[i] * random.Range(0.985, 1.015);
        double tau = 1.5 / (1.0 + 0.22 * i);
        double amp = (i == 0 ? 0.6 : 1.0) / (1.0 + 0.15 * i);
        double beat = random.Range(0.6, 3.0);
        modes.push_back({f - beat / 2, tau, amp * 0.5});
        modes.push_back({f + beat / 2, tau * 0.85, amp * 0.5});
    }
    StrikeModes(out, 0, modes, Pulse(0.0002, 0.001));
    NormalizePeak(out);
    Buffer strike = NoiseBurst(random, 0.03, 0.003);
    HighPassInPlace(strike, 2500);
    NormalizePeak(strike, 0.3);
    MixInto(out, strike, 0, 1.0);
    HighPassInPlace(out, 120);
    FadeOut(out, 0.5);
    return out;
}

// Stone: a heavy, dull body (low, strongly damped modes, a wide contact) with a thump of low noise, then
// grit: a thinning shower of tiny bright grains, the dust and chips of the blow.
Buffer Stone(uint64_t seed, double pitch) {
    Random random(seed);
    Buffer out(Samples(0.45), 0.f);
    std::vector<Mode> modes = {
        {92 * pitch, 0.06, 0.8},   {168 * pitch, 0.045, 1.0}, {265 * pitch, 0.03, 0.8},
        {420 * pitch, 0.022, 0.6}, {660 * pitch, 0.015, 0.4}, {1050 * pitch, 0.01, 0.2},
    };
    for (Mode& m : modes) m.hz *= random.Range(0.96, 1.04);
    StrikeModes(out, 0, modes, Pulse(0.0025, 0.004));
    NormalizePeak(out);
    Buffer thump = NoiseBurst(random, 0.12, 0.025);
    LowPassInPlace(thump, 900);
    NormalizePeak(thump, 0.6);
    MixInto(out, thump, 0, 1.0);
    Buffer grit(out.size(), 0.f);
    double t = 0.002;
    while (t < 0.3) {
        t += random.Range(0.002, 0.006) * (1.0 + t * 12);
        Buffer grain = NoiseBurst(random, 0.003, random.Range(0.0003, 0.0008));
        Biquad band;
        band.BandPass(random.Range(2200, 5500), 1.2);
        for (float& x : grain) x = band.Process(x);
        MixInto(grit, grain, Samples(t), random.Range(0.3, 1.0) * std::exp(-t / 0.09));
    }
    NormalizePeak(grit, 0.3);
    MixInto(out, grit, 0, 1.0);
    HighPassInPlace(out, 50);
    FadeOut(out, 0.08);
    return out;
}

// clang-format off
Buffer Wood1() { return Wood(11, 1.0); }
Buffer Wood2() { return Wood(12, 0.88); }
Buffer Glass1() { return Glass(21, 1.0); }
Buffer Glass2() { return Glass(22, 1.12); }
Buffer Ceramic1() { return Ceramic(31, 1.0); }
Buffer Ceramic2() { return Ceramic(32, 0.9); }
Buffer Metal1() { return Metal(41, 1.0); }
Buffer Metal2() { return Metal(42, 1.19); }
Buffer Stone1() { return Stone(51, 1.0); }
Buffer Stone2() { return Stone(52, 0.85); }
// clang-format on

// ---- tonal effects ----------------------------------------------------------------------------------

// A bell-like note: harmonic partials with a touch of inharmonic "bell" partial, each decaying faster
// the higher it is.
void Chime(Buffer& out, double at, double hz, double gain, double tau) {
    const double partials[] = {1.0, 2.0, 3.0, 4.2};
    const double amps[] = {1.0, 0.35, 0.15, 0.1};
    int start = Samples(at);
    for (int p = 0; p < 4; ++p) {
        double f = hz * partials[p], ptau = tau / (1.0 + p * 0.8);
        for (int i = 0; start + i < int(out.size()); ++i) {
            double t = double(i) / kRate;
            double env = std::min(1.0, t / 0.002) * std::exp(-t / ptau);
            out[start + i] += float(gain * amps[p] * env * std::sin(2 * kPi * f * t));
        }
    }
}

// A brass-like note: a band-limited sawtooth through a low-pass whose cutoff follows the envelope (the
// horn brightens as it is blown), with a slow vibrato on long notes.
void Horn(Buffer& out, double at, double hold, double midi, double gain, double brightness) {
    const double hz = NoteHz(midi);
    const double release = 0.12;
    int start = Samples(at), n = Samples(hold + release);
    Biquad lp;
    double phase = 0;
    for (int i = 0; i < n && start + i < int(out.size()); ++i) {
        double t = double(i) / kRate;
        double env = Adsr(t, hold, 0.025, 0.15, 0.75, release);
        double vibrato =
            1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(2 * kPi * 5.5 * t);
        double step = hz * vibrato / kRate;
        phase += step;
        if (i % 16 == 0) lp.LowPass(hz * 1.5 + brightness * env, 0.9);
        out[start + i] += float(gain * env * lp.Process(Saw(phase, step)));
    }
}

Buffer Success() {
    Buffer out(Samples(0.45), 0.f);
    Chime(out, 0.0, NoteHz(79), 0.6, 0.18);   // G5
    Chime(out, 0.07, NoteHz(84), 0.7, 0.2);   // C6
    Chime(out, 0.14, NoteHz(88), 0.9, 0.25);  // E6
    HighPassInPlace(out, 150);
    FadeOut(out, 0.08);
    return out;
}

Buffer Win() {
    Buffer out(Samples(1.15), 0.f);
    // Pick-up arpeggio, then the held chord.
    Horn(out, 0.00, 0.08, 67, 0.5, 2500);  // G4
    Horn(out, 0.10, 0.08, 72, 0.5, 2500);  // C5
    Horn(out, 0.20, 0.08, 76, 0.5, 2500);  // E5
    const double chord[] = {72, 76, 79, 84};
    for (double m : chord) Horn(out, 0.30, 0.62, m, 0.32, 3000);
    Chime(out, 0.30, NoteHz(96), 0.12, 0.35);  // a sparkle on top
    Chime(out, 0.42, NoteHz(100), 0.08, 0.3);
    HighPassInPlace(out, 120);
    FadeOut(out, 0.12);
    return out;
}

// "Wah, wah, waah": three falling notes of a muted horn, the last bending down.
Buffer Fail() {
    Buffer out(Samples(0.85), 0.f);
    struct Note {
        double at, hold, midi;
    } notes[] = {{0.0, 0.16, 64}, {0.2, 0.16, 63}, {0.4, 0.3, 62}};
    for (const Note& note : notes) {
        int start = Samples(note.at), n = Samples(note.hold + 0.12);
        Biquad lp;
        double phase = 0;
        for (int i = 0; i < n && start + i < int(out.size()); ++i) {
            double t = double(i) / kRate;
            double bend = note.midi == 62 ? -2.5 * std::max(0.0, t - 0.1) : 0.0;
            double step = NoteHz(note.midi + bend) / kRate;
            phase += step;
            double env = Adsr(t, note.hold, 0.03, 0.1, 0.7, 0.12);
            double wah = 700 + 1100 * env * (0.6 + 0.4 * std::sin(2 * kPi * 3.0 * t));
            if (i % 16 == 0) lp.LowPass(wah, 1.6);
            out[start + i] += float(0.5 * env * lp.Process(Saw(phase, step)));
        }
    }
    HighPassInPlace(out, 120);
    FadeOut(out, 0.1);
    return out;
}

// A cascade of coins: bright inharmonic clinks, each coin its own small ringing disc, coming thick at first
// and thinning out.
Buffer Coins() {
    Random random(61);
    Buffer out(Samples(0.85), 0.f);
    double t = 0.0;
    for (int i = 0; i < 11 && t < 0.6; ++i) {
        double f0 = random.Range(2400, 3400);
        std::vector<Mode> modes = {
            {f0, 0.16, 1.0}, {f0 * 1.42, 0.11, 0.6}, {f0 * 2.31, 0.07, 0.45}, {f0 * 2.97, 0.05, 0.3}};
        Buffer clink(Samples(0.85) - Samples(t), 0.f);
        StrikeModes(clink, 0, modes, Pulse(0.00015, 0.001));
        NormalizePeak(clink);
        MixInto(out, clink, Samples(t), random.Range(0.5, 1.0) * (1.0 - i * 0.05));
        t += random.Range(0.03, 0.075);
    }
    HighPassInPlace(out, 800);
    FadeOut(out, 0.15);
    return out;
}

// A sine blip whose pitch falls from (hz + drop) to hz (time constant dropTau), with an attack of `attack`
// seconds and an exponential decay (decayTau), under a burst of low-passed noise of the given length, decay
// and peak; the mix low-passed at `lowPass` and faded out over `fade` seconds.
struct Blip {
    uint64_t seed;
    double seconds, hz, drop, dropTau, attack, decayTau;
    double noiseSeconds, noiseTau, noiseLowPass, noisePeak;
    double lowPass, fade;
};
Buffer RenderBlip(const Blip& b) {
    Random random(b.seed);
    Buffer out(Samples(b.seconds), 0.f);
    double phase = 0;
    for (int i = 0; i < int(out.size()); ++i) {
        double t = double(i) / kRate;
        phase += (b.hz + b.drop * std::exp(-t / b.dropTau)) / kRate;
        double env = std::min(1.0, t / b.attack) * std::exp(-t / b.decayTau);
        out[i] = float(env * std::sin(2 * kPi * phase));
    }
    Buffer noise = NoiseBurst(random, b.noiseSeconds, b.noiseTau);
    LowPassInPlace(noise, b.noiseLowPass);
    NormalizePeak(noise, b.noisePeak);
    MixInto(out, noise, 0, 1.0);
    LowPassInPlace(out, b.lowPass);
    FadeOut(out, b.fade);
    return out;
}

// A soft click: a short, falling sine blip with a muted tick on its front.
Buffer ButtonTap() {
    return RenderBlip({71, 0.08, 620, 480, 0.012, 0.0008, 0.014, 0.004, 0.0007, 3500, 0.3, 5000, 0.02});
}

// A tap that strikes nothing: a soft, dull puff, a low falling thump under a breath of muffled noise. It
// has no ring (a hit rings with its material's modes) and none of the click's brightness.
Buffer Miss() {
    return RenderBlip({91, 0.12, 115, 95, 0.02, 0.003, 0.028, 0.06, 0.015, 900, 0.35, 1600, 0.03});
}

// Explosion: a falling low sine for the boom (with harmonics so a phone speaker carries it), a burst of
// noise whose low-pass closes as the blast dies, a rumbling tail, and a few debris crackles.
Buffer Explosion() {
    Random random(81);
    Buffer out(Samples(1.25), 0.f);
    double phase = 0;
    for (int i = 0; i < int(out.size()); ++i) {
        double t = double(i) / kRate;
        phase += (38 + 80 * std::exp(-t / 0.12)) / kRate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.32);
        out[i] += float(0.9 * env * std::tanh(2.2 * std::sin(2 * kPi * phase)));
    }
    Biquad lp;
    Biquad rumble;
    rumble.LowPass(320, 0.8);
    for (int i = 0; i < int(out.size()); ++i) {
        double t = double(i) / kRate;
        if (i % 16 == 0) lp.LowPass(250 + 4500 * std::exp(-t / 0.09), 0.8);
        double noise = random.Bipolar();
        double body = std::min(1.0, t / 0.002) * std::exp(-t / 0.22);
        double tail = std::min(1.0, t / 0.03) * std::exp(-t / 0.45);
        out[i] += float(0.8 * body * lp.Process(float(noise)) + 1.4 * tail * rumble.Process(float(noise)));
    }
    NormalizePeak(out);
    Buffer crack = NoiseBurst(random, 0.015, 0.004);
    HighPassInPlace(crack, 1200);
    NormalizePeak(crack, 0.6);
    MixInto(out, crack, 0, 1.0);
    for (int i = 0; i < 9; ++i) {
        double at = random.Range(0.15, 0.8);
        Buffer bit = NoiseBurst(random, 0.01, random.Range(0.001, 0.003));
        Biquad band;
        band.BandPass(random.Range(1200, 3500), 1.5);
        for (float& x : bit) x = band.Process(x);
        NormalizePeak(bit, 0.12);
        MixInto(out, bit, Samples(at), std::exp(-at / 0.5));
    }
    HighPassInPlace(out, 35);
    FadeOut(out, 0.25);
    return out;
}

}  // namespace

const std::vector<EffectRecipe>& Effects() {
    static const std::vector<EffectRecipe> effects = {
        {"explosion", kEffectDb, Explosion},
        {"success", kEffectDb, Success},
        {"win", kEffectDb, Win},
        {"fail", kEffectDb, Fail},
        {"coins", kEffectDb, Coins},
        {"button_tap", kClickDb, ButtonTap},
        {"miss", kSoftDb, Miss},
        {"hit_wood_1", kHitDb, Wood1},
        {"hit_wood_2", kHitDb, Wood2},
        {"hit_glass_1", kHitDb, Glass1},
        {"hit_glass_2", kHitDb, Glass2},
        {"hit_ceramic_1", kHitDb, Ceramic1},
        {"hit_ceramic_2", kHitDb, Ceramic2},
        {"hit_metal_1", kHitDb, Metal1},
        {"hit_metal_2", kHitDb, Metal2},
        {"hit_stone_1", kHitDb, Stone1},
        {"hit_stone_2", kHitDb, Stone2},
    };
    return effects;
}

}  // namespace sfx
