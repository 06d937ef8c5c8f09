#pragma once
// Bullet with no engine around it, set up as the engine's physics world sets up its bodies (collision
// margins, friction 0.6, restitution 0.3, rolling and spinning friction (more on the ground), damping,
// sleeping thresholds and time, continuous collision for small pieces), so a benchmark can put the engine's
// frame beside Bullet's own cost for the same bodies; or with Bullet's own default settings (its default
// margin around the plain hull, friction 0.5, no restitution, no damping, its sleeping thresholds, no
// continuous collision), which shows what the engine's settings cost.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/geometry/ConvexHull.h"

namespace bench {

enum class BulletSettings { Engine, BulletDefaults };

class BareBulletScene {
public:
    explicit BareBulletScene(const engine::Vector3& gravity, BulletSettings settings = BulletSettings::Engine)
        : mEngineSettings(settings == BulletSettings::Engine) {
        mWorld.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
        mWorld.setForceUpdateAllAabbs(false);
        // As the engine's world: pairs and manifolds in broadphase-id order, parted pairs dropped at once.
        mWorld.getDispatchInfo().m_deterministicOverlappingPairs = true;
        mBroadphase.m_cupdates = 100;
        // Bullet's one global for the time a body must be slow before it sleeps: the engine's 0.6 s, or
        // Bullet's 2 s.
        gDeactivationTime = mEngineSettings ? 0.6f : 2.0f;
    }
    ~BareBulletScene() {
        for (auto& body : mBodies) mWorld.removeRigidBody(body.get());
    }
    BareBulletScene(const BareBulletScene&) = delete;
    BareBulletScene& operator=(const BareBulletScene&) = delete;

    btDiscreteDynamicsWorld& world() { return mWorld; }

    // A static box of the given half extents, centred at `at`.
    void AddGround(const btVector3& halfExtents, const btVector3& at) {
        auto box = std::make_unique<btBoxShape>(halfExtents);
        if (mEngineSettings) box->setMargin(0.04f);
        mWorld.addRigidBody(Add(std::move(box), at, true));
    }

    // A resting (kinematic) piece: the hull of the points, shrunk by the collision margin as the engine does
    // (in place, then about the hull's centre, where the body sits).
    btRigidBody* AddPiece(std::span<const engine::Vector3> points) {
        const engine::ConvexHull hull = engine::BuildConvexHull(points).hull;
        if (!mEngineSettings) {
            std::vector<engine::Vector3> corners(points.begin(), points.end());
            for (engine::Vector3& v : corners) v -= hull.centroid;
            auto shape = std::make_unique<btConvexHullShape>(&corners[0].x, int(corners.size()),
                                                             int(sizeof(engine::Vector3)));
            btRigidBody* body =
                Add(std::move(shape), btVector3(hull.centroid.x, hull.centroid.y, hull.centroid.z));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            mWorld.addRigidBody(body);
            return body;
        }
        const engine::Vector3 size = hull.boundsMax - hull.boundsMin;
        const float wanted = std::min(0.04f, 0.1f * std::min({size.x, size.y, size.z}));
        float margin = 0;
        std::vector<engine::Vector3> corners = hull.Shrunk(wanted, &margin);
        for (engine::Vector3& v : corners) v -= hull.centroid;
        auto shape = std::make_unique<btConvexHullShape>(&corners[0].x, int(corners.size()),
                                                         int(sizeof(engine::Vector3)));
        shape->setMargin(margin);
        shape->recalcLocalAabb();
        btRigidBody* body =
            Add(std::move(shape), btVector3(hull.centroid.x, hull.centroid.y, hull.centroid.z));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        mWorld.addRigidBody(body);
        return body;
    }

    // The piece breaks, as Bullet wants it: out of the world, mass 1 and dynamic flags, continuous collision
    // sized to it, back in and awake.
    void MakeDynamic(btRigidBody* body) {
        mWorld.removeRigidBody(body);
        btVector3 inertia;
        body->getCollisionShape()->calculateLocalInertia(1, inertia);
        body->setMassProps(1, inertia);
        body->setCollisionFlags(body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                              btCollisionObject::CF_STATIC_OBJECT));
        body->updateInertiaTensor();
        if (!mEngineSettings) {
            mWorld.addRigidBody(body);
            body->forceActivationState(ACTIVE_TAG);
            return;
        }
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float ccd = float(std::min({half.x(), half.y(), half.z()}));
        body->setCcdMotionThreshold(ccd);
        body->setCcdSweptSphereRadius(0.8f * ccd);
        mWorld.addRigidBody(body);
        body->forceActivationState(ACTIVE_TAG);
    }

private:
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, bool ground = false) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform.setOrigin(at);
        if (!mEngineSettings) {
            mBodies.push_back(std::make_unique<btRigidBody>(info));
            mShapes.push_back(std::move(shape));
            return mBodies.back().get();
        }
        info.m_friction = 0.6f;
        info.m_restitution = 0.3f;
        info.m_angularDamping = 0.05f;
        info.m_linearSleepingThreshold = 0.3f;
        info.m_angularSleepingThreshold = 4.5f;
        // The ground turns against rolling and spinning more than the pieces do.
        info.m_rollingFriction = ground ? 0.05f : 0.0f;
        info.m_spinningFriction = ground ? 0.4f : 0.1f;
        mBodies.push_back(std::make_unique<btRigidBody>(info));
        mShapes.push_back(std::move(shape));
        return mBodies.back().get();
    }

    bool mEngineSettings;
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};
    std::vector<std::unique_ptr<btCollisionShape>> mShapes;
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
};

}  // namespace bench
