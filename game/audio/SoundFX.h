#pragma once
// Named effect constants for callers that play a fixed effect.

#include <string_view>

#include "game/audio/SoundNames.h"

namespace brittle {

class SoundFX {
public:
    // No effect: a setting that names none (an object without a hit sound).
    static constexpr std::string_view None = "none";
    static constexpr std::string_view ButtonTap = SoundNames::ButtonTap;
    static constexpr std::string_view Hit_Wood = "hit_wood_1";
};

}  // namespace brittle
