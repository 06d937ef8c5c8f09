/*
 * Builds sounds as sample buffers and shapes them in place. Pulse or NoiseBurst makes an
 * excitation, StrikeModes runs it through one Resonator per mode and adds the ringing to a buffer,
 * and the in-place helpers then filter, level, mix and fade the result. Filters, resonators and
 * Random carry state from call to call, so samples and draws must be taken in order.
 */
#include "Dsp.h"

#include <algorithm>

namespace sfx {

uint64_t Random::Next() {
    // Only the counter is stored; the mixing below works on a copy and never feeds back into the
    // state.
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here lets Process omit it. The sample history is left alone, so a sweep
    // continues without a restart.
    mB0 = b0 / a0;
    mB1 = b1 / a0;
    mB2 = b2 / a0;
    mA1 = a1 / a0;
    mA2 = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
    // The upper limit, 19845 Hz, stays below half the sample rate, which keeps alpha positive.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    return float(y);
}

Resonator::Resonator(double hz, double tau, double amplitude) {
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate;
    double r = std::exp(-1.0 / (tau * kRate));
    mA1 = 2 * r * std::cos(w);
    mA2 = -r * r;
    // The recursion's impulse response carries a factor 1 / sin(w); this cancels it, so amplitude
    // means the same at any frequency.
    mGain = amplitude * std::sin(w);
}

float Resonator::Process(float x) {
    double y = mA1 * mY1 + mA2 * mY2 + mGain * x;
    mY2 = mY1;
    mY1 = y;
    return float(y);
}

void StrikeModes(Buffer& out, int at, const std::vector<Mode>& modes, const Buffer& excitation) {
    for (const Mode& m : modes) {
        Resonator r(m.hz, m.tau, m.amplitude);
        // Ring until the mode has decayed by 80 dB, or to the end of the buffer.
        int ring = std::max(int(excitation.size()), Samples(m.tau * 9.2));
        // Input past the excitation is zero, leaving the mode to ring freely.
        for (int i = 0; i < ring && at + i < int(out.size()); ++i) {
            float x = i < int(excitation.size()) ? excitation[i] : 0.f;
            out[at + i] += r.Process(x);
        }
    }
}

Buffer Pulse(double width, double length) {
    Buffer b(std::max(Samples(length), 1), 0.f);
    // At least one sample, so the division by n holds; n = 1 gives a single 1.0.
    int n = std::max(Samples(width), 1);
    for (int i = 0; i < n && i < int(b.size()); ++i)
        b[i] = float(0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n));
    return b;
}

Buffer NoiseBurst(Random& random, double length, double tau) {
    Buffer b(Samples(length));
    for (int i = 0; i < int(b.size()); ++i)
        b[i] = float(random.Bipolar() * std::exp(-double(i) / (tau * kRate)));
    return b;
}

namespace {
// Polynomial correction of a unit step at phase 0, dt = phase step; removes most aliasing of hard edges.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Saw(double phase, double phaseStep) {
    double t = phase - std::floor(phase);
    // At the wrap the correction is -1 just after and +1 just before, so both sides meet at 0
    // instead of jumping from 1 to -1.
    return float(2.0 * t - 1.0 - PolyBlep(t, phaseStep));
}

float Triangle(double phase) {
    double t = phase - std::floor(phase);
    return float(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

double Adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        return sustain + (1.0 - sustain) * std::exp(-u / std::max(decay, 1e-4));
    };
    if (t < hold) return held(t);
    // Release starts from the level reached, so a note let go halfway through its attack fades
    // from 0.5.
    double level = held(hold);
    double r = t - hold;
    return r >= release ? 0.0 : level * (1.0 - r / release);
}

void HighPassInPlace(Buffer& b, double hz) {
    Biquad f;
    f.HighPass(hz);
    for (float& x : b) x = f.Process(x);
}

void LowPassInPlace(Buffer& b, double hz) {
    Biquad f;
    f.LowPass(hz);
    for (float& x : b) x = f.Process(x);
}

void FadeOut(Buffer& b, double seconds) {
    int n = std::min(Samples(seconds), int(b.size()));
    for (int i = 0; i < n; ++i) {
        double k = double(i) / n;  // 0 at the last sample
        // Runs backwards from the end: with n = 4 the gains are 0, 0.146, 0.5, 0.854.
        b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * k));
    }
}

void MixInto(Buffer& out, const Buffer& in, int at, double gain) {
    for (int i = 0; i < int(in.size()) && at + i < int(out.size()); ++i) {
        // A negative `at` drops the head of the input.
        if (at + i >= 0) out[at + i] += float(in[i] * gain);
    }
}

void NormalizePeak(Buffer& b, double peak) {
    double m = 0;
    for (float x : b) m = std::max(m, double(std::fabs(x)));
    // A silent or empty buffer stays as it is, avoiding division by zero.
    if (m > 0) {
        for (float& x : b) x = float(x * peak / m);
    }
}

}  // namespace sfx
