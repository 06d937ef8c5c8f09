#pragma once
// The game's procedural models as pure data: meshes and their layout, ready for the template builders to turn
// into scene objects (a piece becomes a child with a mesh renderer, a convex-hull collider over its mesh
// points, a kinematic rigid body and a BreakablePart). Nothing here needs a scene, a renderer or physics.
//
// Units and axes: one unit is about a metre of the game world; y is up; the camera of a level looks from -z
// towards +z. Every breakable object stands on the ground plane y = 0, centred on the vertical axis through
// the origin, about 0.8 to 1.1 units tall and 0.5 to 0.9 wide.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

namespace brittle {

// One loose piece of an object (or one part of a model that does not break).
struct PieceModel {
    // Vertices relative to position; each breakable piece's mesh is convex (the hull of its points), with
    // outward unit normals. mesh.colors, when present, multiply color (they carry detail such as a coin slot
    // or a painted band); mesh.uvs are empty except on the ground.
    engine::MeshData mesh;
    engine::Vector3 position{0};  // where the piece sits in the model's frame (its centre)
    std::string material = "Lit";
    engine::Color color{1, 1, 1, 1};  // the material's "_Color"; alpha < 1 only on transparent pieces
    bool transparent = false;         // glass: drawn blended, with color.a as its opacity
};

// Which pieces touch which and which stand on the ground (content/models/PieceContacts.h finds them).
struct PieceContacts {
    std::vector<std::vector<int>> neighbours;  // per piece: the pieces it touches, in increasing order
    std::vector<bool> onGround;                // per piece: it stands on the ground

    bool empty() const { return neighbours.empty(); }
};

// A breakable object of the catalogue ("Objects/" + id).
struct ObjectModel {
    std::string id;
    std::vector<PieceModel> pieces;
    std::vector<int> chainParts;       // indices into pieces, in the order a Chain level must break them
    engine::Vector3 treasurePoint{0};  // inside the hollow centre, where the treasure holder sits
    engine::Vector3 bombPoint{0};      // inside the hollow centre, where the bomb sits in Bomb levels
    std::string hitSound;  // "hit_wood_1", "hit_glass_1", "hit_ceramic_1", "hit_metal_1", "hit_stone_1"
    engine::Vector3 boundsMin{0}, boundsMax{0};  // of every vertex of every piece
    float boundingRadius = 0;                    // from the centre of the bounds
    engine::Color rimColor{1, 1, 1,
                           1};  // a rim tint that suits the object, for previews; levels set their own
    // The catalogue's objects have their contact graph; a model without one (a gem's pieces, which hang
    // in the treasure holder) keeps every unbroken piece where it is.
    PieceContacts contacts;
};

// A model that does not break: hammers, treasures, whole gems, the bomb, the ground, the hit shard. Its parts
// are meshes that need not be convex.
struct PropModel {
    std::string id;
    std::vector<PieceModel> parts;
    engine::Vector3 boundsMin{0}, boundsMax{0};
};

// Registries. Each model is built on first use and kept for the run; the references stay valid for the whole
// program. Asking for an id that is not in the catalogue is a content fault: it gives an empty model with
// that id (no pieces, no parts), never a crash, and the first ask for that id logs an error (the empty
// model is kept like any other, so later asks log nothing). Not thread-safe: call from the main thread.
const ObjectModel& GetObjectModel(std::string_view id);
std::vector<std::string> ObjectModelIds();

// Hammers: orientation of every hammer model. The centre of the striking face is at the origin and the face
// looks along +z (the holder turns the hammer's pivot so that +z points from the struck point into the
// object, and drops the pivot onto the struck point, so the face meets the surface there). The head extends
// from the face towards -z and the handle rises from the head along +y to about y = 0.3.
const PropModel& GetHammerModel(std::string_view id);
std::vector<std::string> HammerModelIds();

// Treasures ("Treasures/" + id): centred on the origin (the treasure point), 0.15 to 0.25 units across.
const PropModel& GetTreasureModel(std::string_view id);
std::vector<std::string> TreasureModelIds();

// Gems ("Treasures/Gems/" + id): faceted, centred on the origin. The "_Parts" version is the same gem cut
// into 8 to 20 convex pieces that fit together into the whole gem (no chain parts, hit sound "hit_glass_1").
const PropModel& GetGemModel(std::string_view id);
const ObjectModel& GetGemPartsModel(
    std::string_view gemId);  // gemId as "Ruby_1"; the model id is "Ruby_1_Parts"
std::vector<std::string> GemModelIds();

// The bomb of Bomb levels: a round black bomb with a cap and a fuse, about 0.2 units, centred on the origin.
const PropModel& GetBombModel();
// The ground: a disc 6 units wide whose top is the plane y = 0, 0.04 thick, smooth normals, uvs mapping the
// disc onto the unit square (centre at (0.5, 0.5)) for the mask that fades its edge.
const PropModel& GetGroundModel();
// A small shard (about 0.03 units) for the hit effect's particles, centred on the origin.
const PropModel& GetHitShardModel();

}  // namespace brittle
