#pragma once
// The templates of level play, built from the procedural models on their first Load (so start-up stays
// fast) and kept for the engine's life:
//
//   "Objects/" + id   every breakable object of the catalogue: a root with BreakableObject and
//                     LevelRimColor, one child per piece ("Part N": MeshFilter, MeshRenderer with a "Lit"
//                     material of the piece's colour, a convex MeshCollider over the piece's mesh, a
//                     kinematic Rigidbody, BreakablePart with its neighbours and whether it stands on
//                     the ground, from the model's contact graph; tag "BreakablePart"), and the children
//                     "TreasurePoint" and "BombPoint"; the object's radius is the model's bounding radius
//   "Level/Bomb"      the bomb: its model, a sphere collider tagged "Bomb", Bomb, and an inactive explosion
//                     effect child "ExplosionFX"
//   "Level/HitArea"   the trigger cloned at every struck point: a sphere of kHitAreaRadius on the
//                     "Ignore Raycast" layer, so no tap's ray meets it
//   "Level/Ground"    the ground: a box collider for falling pieces to land on (the root, never turned) and
//                     the child "Disc", the ground disc (6 units across, top at y = 0) with the shared ground
//                     material and Ground, which turns it a quarter further at every level
// ("Objects/Blinking", the chain piece's material, is registered with the materials.)
//
// A template that cannot be built (a piece whose mesh yields no convex hull) is not registered as built:
// its Load gives none, with one error line naming the template and the piece; LoadObjectTemplate hands
// that line to callers that must stop on it.

#include <functional>
#include <string>
#include <string_view>

#include "content/models/ObjectModel.h"
#include "game/core/ResourcePaths.h"
#include "platform/core/GameObject.h"

namespace brittle {

// The hit area's radius in units: a tap breaks the pieces within about this distance of the struck point.
// Chosen so that a player tapping the nearest unbroken piece clears a typical object of the catalogue in
// 8 to 20 taps (median 15; from 8 for the flacon to 22 for the barrel and the wooden box, each within the
// taps its Bomb level allows).
inline constexpr float kHitAreaRadius = 0.19f;

// The depth of the ground's floor in units (its top is the disc's face). A piece thrown down into it, or
// landing on an edge, sinks some way in before the contact stops it; past the middle of a thin floor it is
// pushed out of the bottom and falls for ever. The barrel blown up as in its test lost a piece so under 89
// of 100 seeds on a floor 0.05 deep, 8 on 0.1 and none on 0.15; on 0.2, the depth before, it happened in
// some orders of the test suite. On this one: none under 300 seeds.
inline constexpr float kFloorDepth = 1.0f;

// Registers every template above with the current engine's resources. Call once per engine.
void RegisterLevelTemplates();

// Registers "Objects/" + id, built from the model the function gives (asked on the first Load).
void RegisterObjectTemplate(const std::string& id, std::function<const ObjectModel&()> model);

// Builds an object's template from its model (the builder behind "Objects/" + id). None, with the reason
// in error, when a piece's mesh yields no convex hull; nothing of it is left then.
engine::Ref<engine::GameObject> BuildObjectTemplate(const ObjectModel& model, std::string& error);

// The template "Objects/" + objectId, built when first asked; none with the reason in error when no such
// template exists or it cannot be built.
engine::Ref<engine::GameObject> LoadObjectTemplate(std::string_view objectId, std::string& error);

}  // namespace brittle
