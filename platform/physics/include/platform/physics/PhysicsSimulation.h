#pragma once
// The physics system of the frame: a PhysicsWorld under the scene's Rigidbody and Collider components.
//
// Installing it: the app (window, --headless and --offscreen alike) and every test that wants real physics
// put one on the engine before building a scene:
//
//   engine::Engine engine;
//   engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
//
// Components enabled before it was installed are taken in at its first BeginFrame. Without it (the
// engine's do-nothing default) colliders and bodies exist but nothing moves, nothing is hit, and the
// Physics calls say so with a warning.
//
// Per frame (Engine.h, phase 3):
//   BeginFrame  takes in the rigid bodies and colliders enabled since the last frame (bodies first, so a
//               collider finds its Rigidbody), rebuilds colliders whose object's scale or layer changed, and
//               moves every kinematic or static body to its transform's pose; a dynamic body whose
//               transform game code moved is teleported there.
//   Step        one world step; then the pose of every dynamic body that moved is written to its transform,
//               and the step's trigger enters are handed to the engine as collider pairs, which calls
//               OnTriggerEnter on both objects.
// Removal is immediate: a collider or body that is disabled or destroyed leaves the world in its OnDisable,
// so it is no longer hit by ray casts and gives no more trigger events, not even in the same frame's later
// steps.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Systems.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsSimulation final : public PhysicsSystem {
public:
    PhysicsSimulation();  // gravity (0, -9.81, 0); ray casts hit triggers
    ~PhysicsSimulation() override;

    // The simulation installed on the current engine, or nullptr.
    static PhysicsSimulation* Current();

    void BeginFrame() override;
    void Step(float seconds, std::vector<TriggerEnter>& enters) override;

    // Whether ray casts that do not say otherwise hit trigger colliders.
    bool queriesHitTriggers = true;

    // The world underneath, for the Physics calls, tests and benchmarks. Bodies and colliders made here
    // directly belong to no component.
    PhysicsWorld& world() { return mWorld; }
    const PhysicsWorld& world() const { return mWorld; }
    // Wall-clock seconds the last Step spent inside the world's own step (Bullet), for profiling: the rest
    // of a physics phase is this simulation's and the engine's.
    double lastWorldStepSeconds() const { return mLastWorldStepSeconds; }
    // The collider component a world user id stands for (none for a gone or foreign one).
    static Ref<Collider> ColliderOfUserId(uint64_t userId);

    // ---- used by the components
    void Enqueue(Collider& collider);
    void Enqueue(Rigidbody& rigidbody);
    void Remove(Collider& collider);
    void Remove(Rigidbody& rigidbody);
    // The world body of a component, null when it is not in this world.
    BodyId BodyOf(const Rigidbody& rigidbody) const;
    Ref<Rigidbody> RigidbodyOf(const Collider& collider) const;
    // Holds: the collider is registered here (from its BeginFrame until it leaves); HasShape: the world
    // has its shape too (not while its object is scaled to nothing or its fields give no shape).
    bool Holds(const Collider& collider) const;
    bool HasShape(const Collider& collider) const;

private:
    struct BodyEntry;
    struct ColliderEntry;

    void TakeIn(Rigidbody& rigidbody);
    void TakeIn(Collider& collider);
    void Attach(uint32_t colliderSlot);
    void Detach(uint32_t colliderSlot);
    uint32_t NewBodySlot();
    void FreeBody(uint32_t bodySlot);
    // The nearest enabled Rigidbody of this world on the collider's object or above.
    Rigidbody* OwnerOf(const Collider& collider) const;
    void ApplyPending(Rigidbody& rigidbody, BodyId body);

    PhysicsWorld mWorld;
    uint64_t mSerial;
    bool mScanned = false;
    double mLastWorldStepSeconds = 0;
    std::vector<BodyEntry> mBodies;
    std::vector<ColliderEntry> mColliders;
    std::vector<uint32_t> mFreeBodies, mFreeColliders;
    std::vector<Ref<Rigidbody>> mQueuedBodies;
    std::vector<Ref<Collider>> mQueuedColliders;
    std::vector<uint32_t> mHomeless;  // collider slots whose Rigidbody left: attached again at BeginFrame
    std::vector<uint32_t> mFresh;     // body slots made in this BeginFrame: their waiting forces apply
};

}  // namespace engine
