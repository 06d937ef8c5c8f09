#pragma once
// The one door through which the player profile draws random numbers (the level order randomizer). By default
// it draws from the engine's general random generator; tests install a scripted source.

#include <functional>

namespace brittle {

// A uniform position in [0, count); 0 when count is 1 or less.
int RandomIndex(int count);

// Replaces the source; an empty function restores the default. A source's result is limited to
// [0, count) by RandomIndex, so a bad source cannot send a caller out of its list.
void SetRandomIndexSource(std::function<int(int count)> source);

}  // namespace brittle
