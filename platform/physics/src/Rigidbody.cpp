/*
 * Keeps a body's settings and motion on the component and passes changes on to the physics world
 * when the body has an id there. Each call looks the body up afresh through the current
 * simulation, so no world pointer or id is kept between calls. Outside the world, velocities
 * change in the component's own fields, while forces and torques add up in pending sums. In the
 * world, a dynamic body's velocity is read back from the world; a kinematic one answers from the
 * fields.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSimulation.h"

namespace engine {

namespace {

// The world and this body's id in it, when the body is in the current engine's world.
struct InWorld {
    PhysicsWorld* world = nullptr;
    BodyId id;
    explicit operator bool() const { return world != nullptr; }
};

// Gives an empty result, which tests false, both when no simulation is current and when the
// simulation has no id for this body.
InWorld Find(const Rigidbody& r) {
    PhysicsSimulation* simulation = PhysicsSimulation::Current();
    if (!simulation) return {};
    const BodyId id = simulation->BodyOf(r);
    if (id.IsNull()) return {};
    return {&simulation->world(), id};
}

}  // namespace

// Copies the settings only: velocities and pending forces are left out, so a copy does not inherit
// the motion of its source.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other), mKinematic(other.mKinematic), mUseGravity(other.mUseGravity), mMass(other.mMass) {}

void Rigidbody::OnEnable() {
    if (PhysicsSimulation* simulation = PhysicsSimulation::Current()) simulation->Enqueue(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSimulation* simulation = PhysicsSimulation::Current()) simulation->Remove(*this);
}

bool Rigidbody::inWorld() const {
    return bool(Find(*this));
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == mKinematic) return;
    mKinematic = value;
    if (value) {
        // Turning kinematic drops stored motion and pending pushes, so none of it comes back when
        // the body turns dynamic again.
        mVelocity = mAngularVelocity = Vector3(0.f);
        mPendingForce = mPendingTorque = mPendingTorqueImpulse = Vector3(0.f);
    }
    if (InWorld w = Find(*this)) {
        w.world->SetType(w.id, value ? BodyType::Kinematic : BodyType::Dynamic);
        // SetVelocity on a kinematic body reaches only the fields, so what was set meanwhile is
        // handed to the world here, after the type change.
        if (!value) {
            w.world->SetLinearVelocity(w.id, mVelocity);
            w.world->SetAngularVelocity(w.id, mAngularVelocity);
        }
    }
}

void Rigidbody::SetUseGravity(bool value) {
    mUseGravity = value;
    if (InWorld w = Find(*this)) w.world->SetUseGravity(w.id, value);
}

void Rigidbody::SetMass(float kilograms) {
    // The finite test refuses NaN and infinity. A mass above zero also keeps the division by mMass
    // in AddForce defined.
    if (!std::isfinite(kilograms) || !(kilograms > 0)) {
        Log::Warning("{}: rigid body mass {} refused; it must be a number > 0", gameObject().name, kilograms);
        return;
    }
    mMass = kilograms;
    if (InWorld w = Find(*this)) w.world->SetMass(w.id, kilograms);
}

Vector3 Rigidbody::velocity() const {
    InWorld w = Find(*this);
    return w && !mKinematic ? w.world->GetLinearVelocity(w.id) : mVelocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    mVelocity = value;
    if (InWorld w = Find(*this); w && !mKinematic) w.world->SetLinearVelocity(w.id, value);
}

Vector3 Rigidbody::angularVelocity() const {
    InWorld w = Find(*this);
    return w && !mKinematic ? w.world->GetAngularVelocity(w.id) : mAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    mAngularVelocity = value;
    if (InWorld w = Find(*this); w && !mKinematic) w.world->SetAngularVelocity(w.id, value);
}

// The mass is applied here, so the world sees only newtons or a velocity change. With a mass of 3,
// an Acceleration of 2 becomes a force of 6, and an Impulse of 6 becomes a velocity change of 2.
// Kinematic bodies ignore the call.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (mKinematic) return;
    InWorld w = Find(*this);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            const Vector3 newtons = mode == ForceMode::Force ? force : force * mMass;
            if (w)
                w.world->AddForce(w.id, newtons);
            else
                mPendingForce += newtons;
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            const Vector3 change = mode == ForceMode::Impulse ? force / mMass : force;
            if (w)
                w.world->SetLinearVelocity(w.id, w.world->GetLinearVelocity(w.id) + change);
            else
                mVelocity += change;
            break;
        }
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (mKinematic) return;
    InWorld w = Find(*this);
    switch (mode) {
        case ForceMode::Force:
            if (w)
                w.world->AddTorque(w.id, torque);
            else
                mPendingTorque += torque;
            break;
        case ForceMode::Impulse:
            if (w)
                w.world->AddTorqueImpulse(w.id, torque);
            else
                mPendingTorqueImpulse += torque;
            break;
        case ForceMode::Acceleration:
        // With a fixed step of 0.02 s, an acceleration of 10 adds 0.2 radians a second.
        case ForceMode::VelocityChange: {
            // An angular acceleration acts over one fixed step; a velocity change at once.
            const Vector3 change = mode == ForceMode::Acceleration ? torque * Time::fixedDeltaTime() : torque;
            if (w)
                w.world->SetAngularVelocity(w.id, w.world->GetAngularVelocity(w.id) + change);
            else
                mAngularVelocity += change;
            break;
        }
    }
}

bool Rigidbody::IsSleeping() const {
    InWorld w = Find(*this);
    return w && w.world->IsSleeping(w.id);
}

void Rigidbody::WakeUp() {
    if (InWorld w = Find(*this)) w.world->WakeUp(w.id);
}

}  // namespace engine
