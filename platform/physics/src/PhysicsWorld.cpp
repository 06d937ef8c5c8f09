// The physics world: the Bullet world and its contact rule, each body's motion state, and the step. The
// rest of its inside is in the files PhysicsWorldImpl.h lists.

#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include "PhysicsWorldImpl.h"
#include "platform/core/Log.h"

namespace engine {

namespace detail {

std::string CheckPose(Pose& pose, const char* what) {
    if (!Finite(pose.position)) return fmt::format("{} position is not finite", what);
    const float length = glm::length(pose.rotation);
    if (!Finite(pose.rotation) || !(length > 1e-6f))
        return fmt::format("{} rotation is not a rotation", what);
    pose.rotation /= length;
    return {};
}

}  // namespace detail

using namespace detail;

PhysicsWorld::Impl::Impl() {
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static bodies' bounds are refreshed when their pose is set, not every step.
    world.setForceUpdateAllAabbs(false);
    // The same scene steps the same way whatever the heap looks like. The broadphase's tree is reshaped
    // by comparing node addresses, so the order of its pair list follows the heap: pairs are therefore
    // processed, and contact manifolds solved, in the order of their bodies' broadphase ids; and every
    // pair whose bounds no longer meet is dropped in the step it parts (Bullet looks at a tenth of them
    // per step by default, which ones again by list order), so the islands of touching bodies, and
    // with them sleeping, are the same too.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    broadphase.m_cupdates = 100;
    // Bullet keeps the time a body must be slow before it sleeps in one global of the library.
    gDeactivationTime = kSleepSeconds;
}

PhysicsWorld::Impl::~Impl() {
    world.ReleasePredictedContacts();
    for (Collider& c : colliders)
        if (c.alive && c.triggerObject) world.removeCollisionObject(c.triggerObject.get());
    for (Body& b : bodies)
        if (b.alive) world.removeRigidBody(b.rigid.get());
}

bool PhysicsWorld::Impl::BodiesMeet(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getUserIndex2() != kBodyObject || b->getUserIndex2() != kBodyObject) return false;
    const Body& x = bodies[a->getUserIndex()];
    const Body& y = bodies[b->getUserIndex()];
    if (x.type != BodyType::Dynamic && y.type != BodyType::Dynamic) return false;
    return (x.maskBits & y.layerBits) != 0 && (y.maskBits & x.layerBits) != 0;
}

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::GetGravity() const {
    return FromBt(mImpl->world.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Log::Warning("physics: gravity ({}, {}, {}) is not finite; kept the old one", gravity.x, gravity.y,
                     gravity.z);
        return;
    }
    mImpl->world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones must fall the same way when they wake.
    for (Impl::Body& b : mImpl->bodies)
        if (b.alive && b.useGravity) b.rigid->setGravity(ToBt(gravity));
}

BodyType PhysicsWorld::GetType(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type == type) return;
    mImpl->world.removeRigidBody(b->rigid.get());
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->clearForces();
    b->type = type;
    mImpl->Insert(*b);
    mImpl->world.updateSingleAabb(b->rigid.get());
}

float PhysicsWorld::GetMass(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b ? b->mass : 0;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body* b = mImpl->Find(id);
    if (!b) return;
    if (!Finite(mass) || !(mass > 0)) {
        Log::Warning("physics: body mass {} refused; it must be a number > 0", mass);
        return;
    }
    b->mass = mass;
    if (b->type != BodyType::Dynamic) return;
    btVector3 inertia(kBareInertia * mass, kBareInertia * mass, kBareInertia * mass);
    if (!b->solids.empty()) b->rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b->rigid->setMassProps(mass, inertia);
    b->rigid->updateInertiaTensor();
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    btRigidBody* rigid = b->rigid.get();
    rigid->setFlags(useGravity ? rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(useGravity ? mImpl->world.getGravity() : btVector3(0, 0, 0));
    if (b->type == BodyType::Dynamic) rigid->activate(true);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    if (!b) return {};
    Pose pose = FromBt(mImpl->OriginOf(*b));
    return pose;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Impl::Body* b = mImpl->Find(id);
    if (!b) return;
    Pose checked = pose;
    if (std::string error = CheckPose(checked, "the body's"); !error.empty()) {
        Log::Warning("physics: pose refused: {}", error);
        return;
    }
    btRigidBody* rigid = b->rigid.get();
    const btTransform xf = ToBt(checked) * b->local;
    if (b->type == BodyType::Dynamic) {
        rigid->setCenterOfMassTransform(xf);
    } else {
        rigid->setWorldTransform(xf);
        rigid->setInterpolationWorldTransform(xf);
    }
    if (b->type != BodyType::Static) rigid->activate(true);
    mImpl->world.updateSingleAabb(rigid);
    mImpl->SyncTriggers(*b);
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b ? FromBt(b->rigid->getLinearVelocity()) : Vector3(0.f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 velocity) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(velocity)) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b ? FromBt(b->rigid->getAngularVelocity()) : Vector3(0.f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 velocity) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(velocity)) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vector3 force) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(force)) return;
    b->rigid->applyCentralForce(ToBt(force));
    b->rigid->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(torque)) return;
    b->rigid->applyTorque(ToBt(torque));
    b->rigid->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, Vector3 impulse) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(impulse)) return;
    b->rigid->applyCentralImpulse(ToBt(impulse));
    b->rigid->activate(true);
}

void PhysicsWorld::AddTorqueImpulse(BodyId id, Vector3 impulse) {
    Impl::Body* b = mImpl->Find(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(impulse)) return;
    b->rigid->applyTorqueImpulse(ToBt(impulse));
    b->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b && b->type != BodyType::Static && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    Impl::Body* b = mImpl->Find(id);
    if (b && b->type != BodyType::Static) b->rigid->activate(true);
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *mImpl;
    m.enters.clear();
    if (!Finite(dt) || !(dt > 0)) return;
    // No substeps: exactly one internal step of dt, then forces and torques are cleared.
    m.world.stepSimulation(dt, 0, dt);
    // Bullet refreshes bounds before it moves bodies; queries after the step want them where bodies are.
    m.world.updateAabbs();
    for (const Impl::Body& b : m.bodies)
        if (b.alive && b.type == BodyType::Dynamic) m.SyncTriggers(b);
    m.CollectTriggerEnters();
}

}  // namespace engine
