// A body's Bullet shape: one collider's own, a compound of its solid colliders about their centre of
// mass, or an empty shape; rebuilt whenever its solid colliders change, and the body put back in the world
// with what its type calls for.

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

// The body must be out of the world and already carry its shape and transform, as in CreateBody
// and Rebuild. Mass, collision flags and the gravity flag are set before addRigidBody because
// Bullet reads them there to decide whether the body is static and whether it gets the world's
// gravity.
void PhysicsWorld::Impl::Insert(Body& b) {
    btRigidBody* rigid = b.rigid.get();
    const bool dynamic = b.type == BodyType::Dynamic;
    if (dynamic) {
        // A body without solid colliders has no extent to derive inertia from, so it gets
        // kBareInertia times its mass about each axis.
        btVector3 inertia(kBareInertia * b.mass, kBareInertia * b.mass, kBareInertia * b.mass);
        if (!b.solids.empty()) rigid->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        rigid->setMassProps(b.mass, inertia);
    } else {
        rigid->setMassProps(0, btVector3(0, 0, 0));
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    // After setMassProps, which marks every massless body static.
    int flags = rigid->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid->setCollisionFlags(flags);
    const bool ground = b.type == BodyType::Static;
    rigid->setRollingFriction(ground ? kGroundRollingFriction : kRollingFriction);
    rigid->setSpinningFriction(ground ? kGroundSpinningFriction : kSpinningFriction);
    // Derives the world-space inertia from the current orientation, which is why Rebuild sets the
    // transform before calling here.
    rigid->updateInertiaTensor();
    rigid->setFlags(b.useGravity ? rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    // A threshold of 0 turns continuous collision off. Otherwise it is half the thinnest side of
    // the bounds: for 2 x 1 x 0.5 the halves are 1, 0.5 and 0.25, giving a threshold of 0.25 and a
    // swept sphere of radius 0.2.
    float ccd = 0;
    if (dynamic && b.continuous && !b.solids.empty()) {
        btVector3 lo, hi;
        rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        ccd = float(std::min({half.x(), half.y(), half.z()}));
    }
    rigid->setCcdMotionThreshold(ccd);
    rigid->setCcdSweptSphereRadius(ccd * 0.8f);

    world.addRigidBody(rigid, kBodyGroup, btBroadphaseProxy::AllFilter);  // static: goes to sleep
    rigid->setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    if (b.type != BodyType::Static) {
        rigid->forceActivationState(b.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rigid->setDeactivationTime(0);
    }
}

void PhysicsWorld::Impl::Rebuild(Body& b) {
    btRigidBody* rigid = b.rigid.get();
    // Read before b.local changes: Bullet's transform sits at the centre of mass, and only the old
    // b.local leads from there back to the body's own origin.
    const btTransform origin = OriginOf(b);
    const btVector3 linear = rigid->getLinearVelocity(), angular = rigid->getAngularVelocity();
    world.removeRigidBody(rigid);

    std::unique_ptr<btCollisionShape> own;
    btCollisionShape* shape = nullptr;
    b.layerBits = b.maskBits = 0;
    if (b.solids.empty()) {
        own = std::make_unique<btEmptyShape>();
        shape = own.get();
        b.local = btTransform::getIdentity();
    } else if (b.solids.size() == 1) {
        const Collider& c = colliders[b.solids[0]];
        shape = c.btShape.get();
        b.local = c.shapeLocal;
    } else {
        // Centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3, so the
        // children sit at -3 and 1 in the compound.
        btVector3 centre(0, 0, 0);
        float volume = 0;
        for (uint32_t slot : b.solids) {
            centre += colliders[slot].shapeLocal.getOrigin() * colliders[slot].volume;
            volume += colliders[slot].volume;
        }
        b.local = btTransform(btQuaternion::getIdentity(), centre / volume);
        auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        // Children go in the order of b.solids, since ColliderOf turns a child index straight into
        // an index of that list.
        for (uint32_t slot : b.solids)
            compound->addChildShape(b.local.inverse() * colliders[slot].shapeLocal,
                                    colliders[slot].btShape.get());
        shape = compound.get();
        own = std::move(compound);
    }
    for (uint32_t slot : b.solids)
        b.layerBits |= LayerBit(colliders[slot].layer), b.maskBits |= colliders[slot].mask;
    if (!b.solids.empty()) {
        // Bullet holds one friction and one restitution per body, so the first solid collider's
        // values stand for all of them.
        rigid->setFriction(colliders[b.solids[0]].friction);
        rigid->setRestitution(colliders[b.solids[0]].restitution);
    }
    rigid->setCollisionShape(shape);
    b.ownShape = std::move(own);  // the old compound goes only now, after Bullet let go of it

    const btTransform xf = origin * b.local;
    rigid->setWorldTransform(xf);
    rigid->setInterpolationWorldTransform(xf);
    Insert(b);
    if (b.type == BodyType::Dynamic) {
        rigid->setLinearVelocity(linear);
        rigid->setAngularVelocity(angular);
    }
    world.updateSingleAabb(rigid);
}

}  // namespace engine
