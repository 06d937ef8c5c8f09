/*
 * Saves the three static modes in the initializer list before the body overwrites them, and the
 * destructor writes them back, so nested overrides must end in reverse order to restore the right
 * values.
 */
#include "game/core/GameSettings.h"

namespace brittle {

GameSettings::ScopedTestOverride::ScopedTestOverride(LevelsOrderMode order, LevelsRandomizerMode randomizer,
                                                     CoinAccrualMode coins)
    : mOrder(sLevelsOrderMode), mRandomizer(sLevelsRandomizerMode), mCoins(sCoinAccrualMode) {
    sLevelsOrderMode = order;
    sLevelsRandomizerMode = randomizer;
    sCoinAccrualMode = coins;
}

GameSettings::ScopedTestOverride::~ScopedTestOverride() {
    sLevelsOrderMode = mOrder;
    sLevelsRandomizerMode = mRandomizer;
    sCoinAccrualMode = mCoins;
}

}  // namespace brittle
