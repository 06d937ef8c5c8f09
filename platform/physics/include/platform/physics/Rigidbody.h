#pragma once
// Rigidbody: makes its object a body of the physics world, carrying the colliders on its object and below it
// (down to the next Rigidbody).
//
//   kinematic  the body follows the object's transform: a pose set by game code (or a tween) is taken at
//              the physics system's BeginFrame; it pushes dynamic bodies and is never pushed.
//   dynamic    gravity (when useGravity), velocities, forces and contacts move it; after every fixed step its
//              pose is written to the object's transform. A transform moved by game code teleports it at the
//              next BeginFrame.
//
// Every setting can change at any time between physics steps (Update, routines, OnTriggerEnter...); a body
// already in the world changes at once, one still waiting to enter (made this frame) takes the values when
// it enters. Switching to dynamic keeps no velocity from before: the body starts with the velocity set since
// (or while it was kinematic), so `SetIsKinematic(false); SetVelocity(v);` and the other order both throw it
// at v. Switching to kinematic stops it.
//
// The body enters the world with its colliders at BeginFrame and leaves it at once when the Rigidbody is
// disabled or destroyed (its colliders then become static, or join a Rigidbody above, at the next
// BeginFrame). A copy made by Instantiate gets its own body, with the same settings, at rest.
// Units: kilograms, units per second, radians per second about world axes, newtons, newton metres.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsSimulation;

enum class ForceMode {
    Force,           // continuous, over the next step, scaled by mass (newtons; torque in newton metres)
    Acceleration,    // continuous, over the next step, regardless of mass
    Impulse,         // at once, scaled by mass (newton seconds)
    VelocityChange,  // at once, regardless of mass
};

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    bool isKinematic() const { return mKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool value);
    float mass() const { return mMass; }
    void SetMass(float kilograms);  // > 0; other values are refused with a warning

    // Of the centre of mass. A kinematic body reads the velocity it will start with when it turns dynamic.
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // Only dynamic bodies move by forces: on a kinematic body these do nothing. A force given before the
    // body entered the world acts in its first step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A dynamic body at rest for a while sleeps (costs nothing) until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();
    // True between entering the world and leaving it.
    bool inWorld() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSimulation;

    bool mKinematic = false;
    bool mUseGravity = true;
    float mMass = 1.f;
    // While out of the world (or kinematic): the velocities it will start with; forces waiting for the
    // body's first step.
    Vector3 mVelocity{0.f}, mAngularVelocity{0.f};
    Vector3 mPendingForce{0.f}, mPendingTorque{0.f};
    Vector3 mPendingTorqueImpulse{0.f};  // needs the body's inertia, known once it is in the world

    uint64_t mSimulation = 0;
    uint32_t mSlot = 0;
    uint64_t mQueuedIn = 0;  // serial of the simulation whose list of bodies to take in holds it
};

}  // namespace engine
