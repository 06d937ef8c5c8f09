#pragma once
// The rigid-body world under the game's objects: bodies carrying colliders, one fixed step at a time,
// trigger enters collected after each step, and ray casts. Keyed by handles; it knows no scene, and the
// engine's rigid-body and collider components sit on top of it through the user ids.
//
// Time: Step(dt) runs exactly one simulation step of dt seconds (the frame loop calls it every 0.02 s of
// game time). Nothing is created, destroyed or called back inside a step: trigger enters are gathered
// after it and handed out as a list, so whatever the engine does with them happens between steps.
//
// Every function taking a handle ignores a stale or null one: setters do nothing, getters give defaults.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();  // gravity (0, -9.81, 0)
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Global gravity in units per second squared; applies to every body whose useGravity is on, asleep or
    // not.
    Vector3 GetGravity() const;
    void SetGravity(Vector3 gravity);

    // Bodies. A body without colliders moves but touches nothing. Destroying a body destroys its colliders;
    // it gives no trigger events afterwards, not even for the step it was removed before.
    BodyResult CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    uint64_t GetUserId(BodyId body) const;

    // Colliders on a body, in its frame. A body with several solid colliders is a compound: its centre of
    // mass is the volume-weighted centre of its solid colliders, its friction and restitution those of its
    // first solid collider, and its contacts with other bodies use the union of its colliders' layers and
    // masks (ray casts and triggers test each collider's own). Adding or removing a collider keeps the
    // body's pose. A hull whose points enclose no volume gives an error and no collider.
    // A hull's geometry is built once per run for the same points (in any world), so a level that shows an
    // object again builds none of its pieces' hulls; HullBuilds counts the hulls built so far.
    ColliderResult CreateCollider(BodyId body, const ColliderDesc& desc);
    static uint64_t HullBuilds();
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    BodyId GetBody(ColliderId collider) const;
    uint64_t GetUserId(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;

    // Type switches at any time between steps. A body that becomes dynamic starts at rest (set its velocity
    // after the switch) and awake; one that becomes static or kinematic loses its velocity.
    BodyType GetType(BodyId body) const;
    void SetType(BodyId body, BodyType type);
    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);  // kilograms, > 0; other values are refused with a warning
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);

    // The body's origin. Setting it teleports the body (no velocity comes from the move) and wakes it;
    // dynamic bodies are read back here after each step.
    Pose GetPose(BodyId body) const;
    void SetPose(BodyId body, const Pose& pose);

    // Velocities of the centre of mass: units per second, radians per second about world axes. Meaningful
    // for dynamic bodies only; setting one wakes the body, and is ignored for static and kinematic ones.
    Vector3 GetLinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vector3 velocity);
    Vector3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vector3 velocity);

    // Continuous forces on a dynamic body, applied over the next step and then cleared: a force in newtons
    // at the centre of mass, a torque in newton metres (angular acceleration = inverse inertia * torque).
    // They add up until the step; they wake the body; static and kinematic bodies ignore them.
    void AddForce(BodyId body, Vector3 force);
    void AddTorque(BodyId body, Vector3 torque);
    // Impulses change a dynamic body's velocities at once: linear by impulse / mass (newton seconds at the
    // centre of mass), angular by inverse inertia * angular impulse (newton metre seconds).
    void AddImpulse(BodyId body, Vector3 impulse);
    void AddTorqueImpulse(BodyId body, Vector3 impulse);

    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);

    // One simulation step of dt seconds (dt > 0; anything else steps nothing). Afterwards GetTriggerEnters
    // holds the enters of this step.
    void Step(float dt);

    // The overlaps of a trigger with another collider that began in the last step, one per pair, ordered by
    // the trigger's creation, then the other collider's creation. An overlap that lasts is not reported
    // again; a pair that separates and meets again is. A trigger meets any collider of another body whose
    // layer and mask agree with its own, except when both bodies are static; of two triggers that meet,
    // the one created first is reported as the trigger. Valid until the next Step.
    const std::vector<TriggerContact>& GetTriggerEnters() const;

    // Every collider along the ray from origin in direction (any length; zero gives no hits) up to
    // maxDistance units, whose layer bit is set in layerMask; trigger colliders only when includeTriggers.
    // A collider that contains the origin is hit at distance 0, at the origin. Order: by distance, ties by
    // collider creation, so the same scene always gives the same list. Poses as of the last SetPose/Step.
    std::vector<RayHit> RayCastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask = 0xFFFFFFFFu, bool includeTriggers = true) const;

    int GetBodyCount() const;
    int GetColliderCount() const;

    // Touching pairs (Bullet's contact manifolds and collision algorithms) a world keeps in pools of its
    // own, made with the world; any beyond them take the heap, and every one goes back when the pair parts
    // or the world goes. Sized for the largest blast a level sets off: the barrel blown up whole needs up
    // to 1394 at once (bench ObjectSettles, 8 seeds), the bot's 40 levels at most 1184; the column blown up
    // whole in the viewer, 2286, takes the heap for the rest. Bullet's default of 4096 held 4.4 MB.
    static constexpr int kPooledContacts = 1536;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
