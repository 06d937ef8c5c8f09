#pragma once
// What a tap strikes. The level controller strikes with it; the bot that plays the game aims with it.
//
// The exact rule, ChooseTapTarget: of the hits along a tap's ray (in the order the ray cast returns them),
// the nearest candidate. Candidates are colliders tagged "BreakablePart" or "Bomb", and "Treasure" in a
// Fragile level that is not decided yet (elsewhere taps pass through the treasure to what lies behind it).
// The walk: the kept hit starts empty at distance 0; a candidate replaces it when the kept distance is 0
// or its own distance is strictly smaller. So of two candidates at one distance the first returned is
// struck, and a hit at distance 0 (the ray starting inside a collider) is never struck. None when no
// candidate lies beyond distance 0.
//
// The whole rule, ChooseTap: a tap is cast through the picture the player saw when the finger went down
// (the level camera as it drew that frame), by the exact rule first. When that meets nothing, the assist
// strikes the piece whose outline on that picture lies nearest the touch, within TapAssistRadius():
//
//   kind      the assist may pick
//   Regular   any unbroken piece
//   Time      any unbroken piece
//   Fragile   any unbroken piece, never the gem
//   Bomb      any unbroken piece or the bomb, as the exact ray may
//   Chain     the blinking piece only
//
// and nothing once the level is decided. A piece's outline is its convex hull (a piece is cut convex) as
// the picture projects it, so a small piece is found by its edge, not only its middle; two outlines as near
// (within a pixel) go to the one nearer the camera. An assisted strike lands on the picked piece's surface
// under the point of its outline nearest the touch, and counts as a tap exactly as a direct hit.

#include <optional>
#include <vector>

#include "game/core/LevelKind.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraMath.h"

namespace brittle {

class BreakableObject;

std::optional<engine::RaycastHit> ChooseTapTarget(const std::vector<engine::RaycastHit>& hits, LevelKind kind,
                                                  bool completed);

// What the rules need of the level.
struct TapRules {
    LevelKind kind = LevelKind::Regular;
    bool completed = false;
    engine::Ref<BreakableObject> object;   // its unbroken pieces and its blinking one
    engine::Ref<engine::GameObject> bomb;  // Bomb levels, until it explodes
    float assistRadius = 0;                // pixels; 0 turns the assist off
};

struct TapStrike {
    engine::RaycastHit hit;  // what is struck, and where
    bool assisted = false;   // the exact ray met nothing: the assist picked it
};

// How far from a touch the assist reaches, in pixels of this screen: 7.5 mm on a phone, and on a computer
// (a browser page included) 24 pixels at 96 dpi, times the window's pixel density.
float TapAssistRadius();
inline constexpr float kTapAssistMillimetres = 7.5f;
inline constexpr float kTapAssistPoints = 24.0f;

// What a tap at a point of the picture `view` strikes, by the exact rule and then the assist; none when
// it strikes nothing.
std::optional<TapStrike> ChooseTap(const engine::CameraView& view, engine::Vector2 screenPoint,
                                   const TapRules& rules, float maxDistance);

// The outline of an object on a picture: the convex hull, counter-clockwise, of its collider's corners (a
// convex mesh collider's hull; other colliders: their renderers' boxes) as the picture projects them.
// Empty when any of it lies behind the camera.
std::vector<engine::Vector2> ScreenOutline(const engine::CameraView& view, const engine::GameObject& object);
// How far a point lies from a convex outline, in pixels; 0 inside it.
float DistanceToOutline(const std::vector<engine::Vector2>& outline, engine::Vector2 point);

}  // namespace brittle
