#pragma once
// The engine's general random numbers: one generator for the game, seeded by the app (--seed).
// The sequence for a seed is the same on every platform and standard library: the generator is
// xoshiro128** (seeded through SplitMix64) and the range reductions are written here, not taken from
// <random>.
//
//   Random::Range(0, 5)        an int in [0, 5)
//   Random::Range(-1.f, 1.f)   a float in [-1, 1]
//   Random::value()            a float in [0, 1]

#include <cstdint>

namespace engine {

// A generator of its own, for a system that needs a stream independent of the game's.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // [min, maxExclusive); min when the range is empty. Unbiased.
    int Range(int min, int maxExclusive);
    // [min, maxInclusive]; the order of the bounds does not matter.
    float Range(float min, float maxInclusive);
    float Value();  // [0, 1]

private:
    uint32_t mState[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    static float value();
    static RandomGenerator& generator();
};

}  // namespace engine
