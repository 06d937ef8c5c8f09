/*
 * Builds the effect list from the header's constants, deriving each hit sound from its material.
 */
#include "game/audio/SoundNames.h"

namespace brittle {

std::string SoundNames::HitSound(std::string_view material) {
    // The material "wood" gives "hit_wood_1", for example.
    return "hit_" + std::string(material) + "_1";
}

std::vector<std::string> SoundNames::Effects() {
    std::vector<std::string> names;
    for (std::string_view n : {Explosion, Success, Win, Fail, Coins, ButtonTap, Miss}) names.emplace_back(n);
    for (std::string_view material : HitMaterials) names.push_back(HitSound(material));
    return names;
}

}  // namespace brittle
