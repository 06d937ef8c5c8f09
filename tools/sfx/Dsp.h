#pragma once
// Building blocks of the sound synthesizer: a seeded random source, filters, modal resonators and the
// band-limited oscillators the effects and the music are made of. Everything works at kRate samples per
// second on float samples in [-1, 1]; times are in seconds, frequencies in hertz.

#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int Samples(double seconds) {
    return int(std::lround(seconds * kRate));
}
// Frequency of a MIDI note number (A4 = 69 = 440 Hz).
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Splitmix64: the same seed gives the same sound on every machine and compiler (the standard library's
// distributions are not portable, so none is used).
class Random {
public:
    explicit Random(uint64_t seed) : mState(seed) {}
    uint64_t Next();
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }                              // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t mState;
};

// Second-order filter (the audio cookbook's forms). Coefficients may be changed between samples for sweeps.
class Biquad {
public:
    void LowPass(double hz, double q = 0.7071);
    void HighPass(double hz, double q = 0.7071);
    void BandPass(double hz, double q);  // 0 dB at the centre
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

// One vibrating mode of a struck body: an impulse in gives a sine of the given amplitude that decays with
// time constant tau (amplitude falls to 1/e after tau seconds).
class Resonator {
public:
    Resonator(double hz, double tau, double amplitude);
    float Process(float x);

private:
    double mA1, mA2, mGain;
    double mY1 = 0, mY2 = 0;
};

struct Mode {
    double hz;
    double tau;        // seconds
    double amplitude;  // relative
};

// Adds the response of a bank of modes excited by `excitation` into out (from sample `at`).
void StrikeModes(Buffer& out, int at, const std::vector<Mode>& modes, const Buffer& excitation);

// A struck contact: a raised-cosine force pulse `width` seconds wide (narrow = bright, wide = dull),
// followed by silence up to `length` seconds so the modes can ring.
Buffer Pulse(double width, double length);
// A burst of white noise shaped by an exponential decay (tau seconds), optionally filtered.
Buffer NoiseBurst(Random& random, double length, double tau);

// Band-limited sawtooth (PolyBLEP), phase in cycles.
float Saw(double phase, double phaseStep);
// Triangle (integrated square is overkill at the levels the tracks use it; its harmonics fall fast).
float Triangle(double phase);

// Attack / decay / sustain / release envelope value at time t for a note held `hold` seconds.
double Adsr(double t, double hold, double attack, double decay, double sustain, double release);

// In-place shaping helpers.
void HighPassInPlace(Buffer& b, double hz);
void LowPassInPlace(Buffer& b, double hz);
void FadeOut(Buffer& b, double seconds);  // to exact silence at the end
void MixInto(Buffer& out, const Buffer& in, int at, double gain);
// Scales b so its peak is `peak`; layers of a recipe are balanced by their peaks, whatever made them.
void NormalizePeak(Buffer& b, double peak = 1.0);

}  // namespace sfx
