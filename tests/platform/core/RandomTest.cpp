#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

using engine::Random;
using engine::RandomGenerator;

namespace {

TEST(Random, TheSameSeedGivesTheSameSequenceEverywhere) {
    RandomGenerator a(42), b(42), c(43);
    std::vector<uint32_t> first;
    for (int i = 0; i < 4; ++i) first.push_back(a.NextUInt());
    for (uint32_t v : first) EXPECT_EQ(b.NextUInt(), v);
    EXPECT_NE(c.NextUInt(), first[0]);
    // The fixed sequence of seed 42 from the generator the engine names: xoshiro128** (Blackman and Vigna,
    // 2018) over a state filled by two SplitMix64 outputs, each split low word first. A change of generator
    // or of seeding changes every seeded run: the replays of --seed, the recorded viewer run, and the level
    // order of the modes that shuffle it. (This build's level order is not among them: it is read from the
    // "levels-order" resource.)
    EXPECT_EQ(first, (std::vector<uint32_t>{1776835114u, 4165204688u, 17111135u, 2317295270u}));

    Random::InitState(7);
    const int x = Random::Range(0, 1000);
    const float y = Random::Range(-1.f, 1.f);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), x);
    EXPECT_EQ(Random::Range(-1.f, 1.f), y);
}

TEST(Random, RangesStayInsideTheirBounds) {
    RandomGenerator g(1);
    std::vector<int> seen(5);
    for (int i = 0; i < 5000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[size_t(v + 2)];
        const float f = g.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const float u = g.Value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    for (int n : seen) EXPECT_GT(n, 800) << "every value comes up";
    EXPECT_EQ(g.Range(4, 4), 4) << "an empty range gives its minimum";
    EXPECT_EQ(g.Range(4, 1), 4);
    EXPECT_GE(g.Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

}  // namespace
