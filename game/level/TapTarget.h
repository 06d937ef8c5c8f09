#pragma once
// What a tap strikes: of the hits along a tap's ray (in the order the ray cast returns them), the nearest
// candidate. Candidates are colliders tagged "BreakablePart" or "Bomb", and "Treasure" in a Fragile level
// that is not decided yet (elsewhere taps pass through the treasure to what lies behind it).
//
// The walk: the kept hit starts empty at distance 0; a candidate replaces it when the kept distance is 0
// or its own distance is strictly smaller. So of two candidates at one distance the first returned is
// struck, and a hit at distance 0 (the ray starting inside a collider) is never struck. None when no
// candidate lies beyond distance 0.
//
// The level controller strikes with it; the bot that plays the game aims with it.

#include <optional>
#include <vector>

#include "game/core/LevelKind.h"
#include "platform/physics/Physics.h"

namespace brittle {

std::optional<engine::RaycastHit> ChooseTapTarget(const std::vector<engine::RaycastHit>& hits, LevelKind kind,
                                                  bool completed);

}  // namespace brittle
