// The slot tables behind the handles: bodies and colliders live in vectors of slots, a freed slot is
// reused with its generation counted up, so a handle to what was there before reads as stale.

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

namespace {

// A free slot of a table (the last one freed), or a new one at its end.
template <class Slot>
uint32_t TakeSlot(std::vector<Slot>& table, std::vector<uint32_t>& free) {
    // Growing the table may move its elements, so references into it must be taken after this
    // call, as both callers do.
    if (!free.empty()) {
        const uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    table.emplace_back();
    return uint32_t(table.size() - 1);
}

// A slot's generation once it is taken again: never 0, which null handles carry.
uint32_t NextGeneration(uint32_t generation) {
    // A generation of 0xFFFFFFFF wraps to 0 when counted up and so becomes 1; 7 simply becomes 8.
    return generation + 1 == 0 ? 1 : generation + 1;
}

}  // namespace

// Leads from a Bullet object back to its collider through the user indices set at creation. The
// child index matters only for a body with several solids. The result is null for a body with
// none, for an index out of range and for objects of another kind.
auto PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const
    -> const Collider* {
    if (object->getUserIndex2() == kTriggerObject) return &colliders[object->getUserIndex()];
    if (object->getUserIndex2() != kBodyObject) return nullptr;
    const Body& b = bodies[object->getUserIndex()];
    if (b.solids.empty()) return nullptr;
    if (b.solids.size() == 1) return &colliders[b.solids[0]];
    if (childIndex >= 0 && size_t(childIndex) < b.solids.size()) return &colliders[b.solids[childIndex]];
    return nullptr;
}

// Pass rebuildBody as false when the body itself is going: Rebuild would put its rigid body back
// into the world.
void PhysicsWorld::Impl::DestroyColliderSlot(uint32_t slot, bool rebuildBody) {
    Collider& c = colliders[slot];
    Body& b = bodies[c.body];
    if (c.triggerObject) {
        // The world keeps a plain pointer to the object, so it has to leave the world before it is
        // freed below.
        world.removeCollisionObject(c.triggerObject.get());
        std::erase(b.triggers, slot);
    } else {
        // Taken off the list first, so that Rebuild makes the shape from the remaining solids
        // only.
        std::erase(b.solids, slot);
        if (rebuildBody) Rebuild(b);
    }
    c.triggerObject.reset();
    c.btShape.reset();  // after the rebuild: the body's shape no longer refers to it
    c.planes.clear();
    // The generation stays as it is here and counts up when the slot is taken again.
    c.alive = false;
    freeColliders.push_back(slot);
    --colliderCount;
}

// All checks come before a slot is taken, so a refused description leaves the tables as they were.
// Only the first error found is reported.
BodyResult PhysicsWorld::CreateBody(const BodyDesc& desc) {
    BodyResult result;
    Pose pose = desc.pose;
    result.error = CheckPose(pose, "the body's");
    if (result.Ok() && (!Finite(desc.mass) || !(desc.mass > 0)))
        result.error = "body mass must be a number > 0";
    if (result.Ok() && (!Finite(desc.linearVelocity) || !Finite(desc.angularVelocity)))
        result.error = "body velocity is not finite";
    // Stated as the negation of the valid range, so NaN is refused without a separate test.
    if (result.Ok() && !(desc.linearDamping >= 0 && desc.linearDamping <= 1 && desc.angularDamping >= 0 &&
                         desc.angularDamping <= 1))
        result.error = "body damping must be in 0..1";
    if (!result.Ok()) return result;

    Impl& m = *mImpl;
    const uint32_t slot = TakeSlot(m.bodies, m.freeBodies);
    Impl::Body& b = m.bodies[slot];
    // Read before the slot is reset, which would otherwise lose the count and let old handles
    // match again.
    const uint32_t generation = NextGeneration(b.generation);
    b = Impl::Body{};
    b.generation = generation;
    b.alive = true;
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.allowSleep = desc.allowSleep;
    b.continuous = desc.continuousCollision;
    b.userId = desc.userId;
    // A body starts without colliders; the empty shape stands in until CreateCollider adds a solid
    // and Rebuild replaces it.
    b.ownShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, b.ownShape.get());
    info.m_startWorldTransform = ToBt(pose);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.rigid = std::make_unique<btRigidBody>(info);
    // Queries and ColliderOf find their way back through these two values, so they are set before
    // the body enters the world.
    b.rigid->setUserIndex(int(slot));
    b.rigid->setUserIndex2(kBodyObject);
    m.Insert(b);
    // Insert clears the velocity of other body types, and the description's velocities are ignored
    // for them.
    if (b.type == BodyType::Dynamic) {
        b.rigid->setLinearVelocity(ToBt(desc.linearVelocity));
        b.rigid->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    ++m.bodyCount;
    result.id = m.IdOf(slot);
    return result;
}

// Destroys the body's colliders along with it; a stale handle does nothing. The rigid body leaves
// the world first, since its shapes are freed while it still refers to them.
void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *mImpl;
    Impl::Body* b = m.Find(id);
    if (!b) return;
    m.world.removeRigidBody(b->rigid.get());
    // Both loops run over copies because DestroyColliderSlot erases from the original lists.
    for (uint32_t slot : std::vector<uint32_t>(b->triggers)) m.DestroyColliderSlot(slot, false);
    for (uint32_t slot : std::vector<uint32_t>(b->solids)) m.DestroyColliderSlot(slot, false);
    b->rigid.reset();
    b->ownShape.reset();
    b->alive = false;
    m.freeBodies.push_back(id.index);
    --m.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return mImpl->Find(id) != nullptr;
}

// A stale handle gives 0, which can't be told from a body whose user id is 0; IsValid tells them
// apart.
uint64_t PhysicsWorld::GetUserId(BodyId id) const {
    const Impl::Body* b = mImpl->Find(id);
    return b ? b->userId : 0;
}

ColliderResult PhysicsWorld::CreateCollider(BodyId bodyId, const ColliderDesc& desc) {
    ColliderResult result;
    Impl& m = *mImpl;
    if (!m.Find(bodyId)) {
        result.error = "the collider's body does not exist";
        return result;
    }
    // Built aside, so a description that fails takes no slot and leaves the body untouched.
    Impl::Collider built;
    result.error = m.BuildShape(desc, built);
    if (!result.Ok()) return result;

    const uint32_t slot = TakeSlot(m.colliders, m.freeColliders);
    Impl::Collider& c = m.colliders[slot];
    const uint32_t generation = NextGeneration(c.generation);
    // Overwrites the whole slot, generation included, hence the new generation is worked out
    // before and stored after.
    c = std::move(built);
    c.generation = generation;
    c.alive = true;
    c.body = bodyId.index;
    c.serial = m.nextSerial++;
    c.userId = desc.userId;
    c.isTrigger = desc.isTrigger;
    c.layer = desc.layer;
    c.mask = desc.collisionMask;
    c.friction = desc.friction;
    c.restitution = desc.restitution;

    Impl::Body& b = m.bodies[bodyId.index];
    if (c.isTrigger) {
        // A trigger is a Bullet object of its own, outside the body's shape, so adding one needs
        // no rebuild and leaves mass and inertia alone.
        c.triggerObject = std::make_unique<btCollisionObject>();
        c.triggerObject->setCollisionShape(c.btShape.get());
        c.triggerObject->setCollisionFlags(c.triggerObject->getCollisionFlags() |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.triggerObject->setUserIndex(int(slot));
        c.triggerObject->setUserIndex2(kTriggerObject);
        c.triggerObject->forceActivationState(DISABLE_DEACTIVATION);
        c.triggerObject->setWorldTransform(m.OriginOf(b) * c.shapeLocal);
        m.world.addCollisionObject(c.triggerObject.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
        b.triggers.push_back(slot);
    } else {
        b.solids.push_back(slot);
        // The new solid can shift the centre of mass, so the whole shape is made anew with the
        // slot already listed.
        m.Rebuild(b);
    }
    ++m.colliderCount;
    result.id = m.ColliderIdOf(slot);
    return result;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    // The body lives on, so it is rebuilt without the collider if that was a solid one.
    if (mImpl->Find(id)) mImpl->DestroyColliderSlot(id.index, true);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return mImpl->Find(id) != nullptr;
}

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const Impl::Collider* c = mImpl->Find(id);
    return c ? mImpl->IdOf(c->body) : BodyId{};
}

uint64_t PhysicsWorld::GetUserId(ColliderId id) const {
    const Impl::Collider* c = mImpl->Find(id);
    return c ? c->userId : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Impl::Collider* c = mImpl->Find(id);
    return c && c->isTrigger;
}

// Counted separately because the table also holds freed slots, so its size would be too large.
int PhysicsWorld::GetBodyCount() const {
    return mImpl->bodyCount;
}
int PhysicsWorld::GetColliderCount() const {
    return mImpl->colliderCount;
}

}  // namespace engine
