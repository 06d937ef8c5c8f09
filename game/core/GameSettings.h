#pragma once
// The build-time switches that select variants of the game rules. The game reads them and never writes
// them; this build plays the levels in the order of the "levels-order" resource, keeps the position in that
// order across restarts, and pays a level's coins only at its first win.

#include <cstdint>

namespace brittle {

// Direct: catalogue order, from the first level at every start.
// Randomized: the order list of the level order randomizer, position kept across restarts.
enum class LevelsOrderMode : int32_t { Direct = 0, Randomized = 1 };

// How the order list is obtained at start-up.
// Always: a new random order at every start (and stored).
// FirstTime: a random order at the first start, the stored one afterwards.
// LoadFromFile: the "levels-order" text resource at every start; nothing stored.
enum class LevelsRandomizerMode : int32_t { Always = 0, FirstTime = 1, LoadFromFile = 2 };

// Always: a level's coins at every win. FirstTime: only at its first win.
enum class CoinAccrualMode : int32_t { Always = 0, FirstTime = 1 };

class GameSettings {
public:
    static LevelsOrderMode levelsOrderMode() { return sLevelsOrderMode; }
    static LevelsRandomizerMode levelsRandomizerMode() { return sLevelsRandomizerMode; }
    static CoinAccrualMode coinAccrualMode() { return sCoinAccrualMode; }

    // The values of this build.
    static constexpr LevelsOrderMode kBuildLevelsOrderMode = LevelsOrderMode::Randomized;
    static constexpr LevelsRandomizerMode kBuildLevelsRandomizerMode = LevelsRandomizerMode::LoadFromFile;
    static constexpr CoinAccrualMode kBuildCoinAccrualMode = CoinAccrualMode::FirstTime;

    // TEST ONLY: switches the modes for the lifetime of this object and puts the previous values back when it
    // ends, so a test can run every variant of the rules. The game itself never changes the settings.
    class ScopedTestOverride {
    public:
        ScopedTestOverride(LevelsOrderMode order, LevelsRandomizerMode randomizer, CoinAccrualMode coins);
        ~ScopedTestOverride();
        ScopedTestOverride(const ScopedTestOverride&) = delete;
        ScopedTestOverride& operator=(const ScopedTestOverride&) = delete;

    private:
        LevelsOrderMode mOrder;
        LevelsRandomizerMode mRandomizer;
        CoinAccrualMode mCoins;
    };

private:
    static inline LevelsOrderMode sLevelsOrderMode = kBuildLevelsOrderMode;
    static inline LevelsRandomizerMode sLevelsRandomizerMode = kBuildLevelsRandomizerMode;
    static inline CoinAccrualMode sCoinAccrualMode = kBuildCoinAccrualMode;
};

}  // namespace brittle
