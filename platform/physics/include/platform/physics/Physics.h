#pragma once
// Physics: the static face of the current engine's physics simulation (PhysicsSimulation.h says how it is
// installed): global gravity, whether queries hit triggers, and ray casts.
//
//   for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera.ScreenPointToRay(p), 3.f)) {
//       if (hit.distance > 0 && hit.collider->CompareTag("BreakablePart")) ...
//   }
//
// Without an installed simulation nothing is hit, gravity reads (0, -9.81, 0), and the setters and ray casts
// warn once per engine (one line for the first such call).

#include <limits>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraMath.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;  // hit.collider->gameObject() reaches the tag, the layer, the components
    Vector3 point{0.f};      // world point where the ray enters the collider (the origin when inside)
    Vector3 normal{0.f};     // surface normal there (the reversed ray direction when inside)
    float distance = 0;      // from the ray's origin, in units; 0 when the origin is inside
};

// Whether one query hits trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Units per second squared; pulls every body whose useGravity is on (the level uses (0, -4.905, 0)).
    static Vector3 gravity();
    static void SetGravity(Vector3 value);

    // Whether ray casts hit trigger colliders unless they say otherwise. On by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Every collider along the ray up to maxDistance units whose object's layer is in layerMask (the default
    // set: everything but "Ignore Raycast"). Order: by distance from the origin, nearest first; colliders at
    // the same distance in the order they entered the world, so one scene always gives the same list. A
    // collider containing the origin comes first, at distance 0. The direction need not be unit length;
    // a zero direction hits nothing. Poses are those of the last physics step or BeginFrame: a transform
    // moved since is not seen until the next frame's physics.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
