#pragma once
// The game's sound effects, each a recipe from the building blocks in Dsp.h. A recipe returns the raw mix;
// Master() sets its level afterwards.

#include <string>
#include <vector>

#include "Dsp.h"

namespace sfx {

struct EffectRecipe {
    std::string name;    // file name without ".wav", as the game asks for it under "Sounds/"
    double targetRmsDb;  // loudness of the active part
    Buffer (*render)();
};

// Every effect the game can play, in a fixed order.
const std::vector<EffectRecipe>& Effects();

}  // namespace sfx
