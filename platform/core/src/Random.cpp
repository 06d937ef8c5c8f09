/*
 * Produces pseudo-random numbers from a 128-bit state, spread from a 64-bit seed by SplitMix64.
 * Every draw goes through NextUInt, which advances the state, so equal seeds and equal call orders
 * give equal results. The static Random functions share one generator, so a draw by one caller
 * shifts what the others get.
 */
#include "platform/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix64 advances x through its reference, so the two calls yield different words.
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    mState[0] = uint32_t(a);
    mState[1] = uint32_t(a >> 32);
    mState[2] = uint32_t(b);
    mState[3] = uint32_t(b >> 32);
    if ((mState[0] | mState[1] | mState[2] | mState[3]) == 0) mState[0] = 1;  // the all-zero state is stuck
}

uint32_t RandomGenerator::NextUInt() {  // xoshiro128**
    const uint32_t result = Rotl(mState[1] * 5, 7) * 9;
    const uint32_t t = mState[1] << 9;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = Rotl(mState[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening to 64 bits keeps the subtraction from overflowing when the bounds lie far apart,
    // such as INT_MIN and INT_MAX.
    const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection keeps every value equally likely: drop the top values that do not fill a whole span.
    const uint32_t limit = uint32_t(0x100000000ull - (0x100000000ull % span)) - 1;  // inclusive
    uint32_t r;
    do {
        r = NextUInt();
    } while (r > limit && limit != 0xFFFFFFFFu);
    return int(int64_t(min) + int64_t(r % span));
}

float RandomGenerator::Value() {
    // The upper 24 bits fit a float exactly, and dividing by the largest of them makes both 0 and
    // 1 possible results.
    return float(NextUInt() >> 8) / float(0xFFFFFF);
}

float RandomGenerator::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * Value();
}

namespace {
RandomGenerator& Global() {
    static RandomGenerator g(0);
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Global().Seed(seed);
}
int Random::Range(int min, int maxExclusive) {
    return Global().Range(min, maxExclusive);
}
float Random::Range(float min, float maxInclusive) {
    return Global().Range(min, maxInclusive);
}
float Random::value() {
    return Global().Value();
}
RandomGenerator& Random::generator() {
    return Global();
}

}  // namespace engine
