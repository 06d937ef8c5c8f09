/*
 * Static access to the physics simulation installed on the current engine. Each call looks the
 * simulation up anew. Without one, getters return defaults, setters do nothing and raycasts find
 * nothing.
 */
#include "platform/physics/Physics.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSimulation.h"

namespace engine {

namespace {

const Vector3 kEarthGravity(0, -9.81f, 0);

// A null `what` asks quietly, as the getters do because they have a default to return. Calls that
// would be ignored pass their name for the warning.
PhysicsSimulation* Simulation(const char* what) {
    PhysicsSimulation* simulation = PhysicsSimulation::Current();
    // Once per engine (0: calls made with no engine at all).
    static std::optional<uint64_t> warnedEngine;
    const uint64_t engine = Engine::CurrentSerial();
    // An empty optional differs from every serial, so the first failing call warns even at serial
    // 0. After that all callers share the mark: a failing raycast stays quiet if SetGravity has
    // already warned for this engine.
    if (!simulation && what && warnedEngine != engine) {
        warnedEngine = engine;
        Log::Warning("Physics.{}: no physics simulation is installed on the engine; ignored", what);
    }
    return simulation;
}

}  // namespace

Vector3 Physics::gravity() {
    const PhysicsSimulation* simulation = Simulation(nullptr);
    return simulation ? simulation->world().GetGravity() : kEarthGravity;
}

void Physics::SetGravity(Vector3 value) {
    if (PhysicsSimulation* simulation = Simulation("SetGravity")) simulation->world().SetGravity(value);
}

bool Physics::queriesHitTriggers() {
    const PhysicsSimulation* simulation = Simulation(nullptr);
    return !simulation || simulation->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsSimulation* simulation = Simulation("SetQueriesHitTriggers"))
        simulation->queriesHitTriggers = value;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const PhysicsSimulation* simulation = Simulation("RaycastAll");
    if (!simulation) return out;
    // UseGlobal follows the simulation's setting, Collide includes triggers whatever that setting
    // is, and any other value leaves them out.
    const bool includeTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                     ? simulation->queriesHitTriggers
                                     : triggers == QueryTriggerInteraction::Collide;
    for (const RayHit& hit :
         simulation->world().RayCastAll(origin, direction, maxDistance, layerMask, includeTriggers)) {
        // The world knows colliders only by user id, which is turned back into the component here.
        Ref<Collider> collider = PhysicsSimulation::ColliderOfUserId(hit.userId);
        if (!collider) continue;  // made on the world directly, by no component
        out.push_back({collider, hit.point, hit.normal, hit.distance});
    }
    return out;
}

}  // namespace engine
