#pragma once
// The templates of the level's finds and their effects, built from the procedural models on their first
// Load and kept for the engine's life:
//
//   "Hammers/" + id            every hammer: a root with HammerModel, one child per part of the model
//                              ("Part N": MeshFilter, MeshRenderer with a "Lit" material of the part's
//                              colour, RimColorizer), laid out as the model is (striking face at the origin,
//                              looking along +z); hitFX is "Level/HitFX_" + id
//   "Level/HitFX_" + id        the hammer's mark at a struck point: a burst of shards of the hammer's
//                              colour (mesh particles) with a puff of dust or sparks; it destroys itself
//                              when its last particle has died
//   "Treasures/" + id          every treasure: a root with TreasureModel (winFX "Level/WinFX", no
//                              partsObject), its shown parts under the child "Full" (fullObject)
//   "Treasures/Gems/" + id     every gem, whole: as a treasure, the faceted gem under "Full"
//   "Treasures/Gems/" + id + "_Parts"
//                              the gem that can shatter (Fragile levels): "Full" as above, and the child
//                              "Parts" (partsObject): the gem cut into loose pieces, with its own
//                              BreakableObject; each piece has a convex collider tagged "Treasure" (what a
//                              Fragile level's tap strikes), a kinematic Rigidbody and a BreakablePart
//   "Level/WinFX"              the win: sparkles and thin rays rising from the find, then a slow glitter
//
// None of these objects has a collider outside "_Parts", so taps pass through a treasure to the pieces
// around it. A template that cannot be built (a gem piece with no convex hull) gives none, with one error
// line naming it.

#include "game/core/ResourcePaths.h"

namespace brittle {

// Registers every template above, for every hammer, treasure and gem model, with the current engine's
// resources. Call once per engine.
void RegisterFindTemplates();

}  // namespace brittle
