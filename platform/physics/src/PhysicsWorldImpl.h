#pragma once
// The physics world's inside, for its own sources only (PhysicsWorld*.cpp): the Bullet world, the slot
// tables of bodies and colliders that the handles index, and the settings every body is made with.
//
//   PhysicsWorld.cpp           the Bullet world, its contact rule, bodies' motion state, the step
//   PhysicsWorldSlots.cpp      the slot tables: handles, creating and destroying bodies and colliders
//   PhysicsWorldShapes.cpp     colliders' shapes from their descriptions, the run's store of hulls
//   PhysicsWorldCompounds.cpp  a body's Bullet shape rebuilt from its colliders, putting it in the world
//   PhysicsWorldTriggers.cpp   trigger objects following their bodies, the enters after a step
//   PhysicsWorldQueries.cpp    containment and ray casts

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/ConvexHull.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace detail {

// Bullet's usual collision margin, used by shapes that are large enough; smaller shapes take a fraction of
// their smallest half size so a margin never swallows a small piece.
inline constexpr float kMaxMargin = 0.04f;
inline constexpr float kMarginFraction = 0.2f;
// A point this close outside a collider's surface counts as inside it for ray casts.
inline constexpr float kInsideTolerance = 1e-5f;
// Rays are clipped to this length so an "infinite" distance stays a finite segment for Bullet.
inline constexpr float kMaxRayDistance = 1e5f;
// Below these speeds (units/s, radians/s) for kSleepSeconds a body falls asleep. Bullet's linear default
// (0.8) suits metre-sized boxes; the game's pieces are a few centimetres to decimetres, so a slide of 0.3
// units a second must still count as moving. Bullet puts a whole island of touching bodies to sleep at
// once, only when every body of it has been slow for that long: after an explosion the pieces lie in one
// or two piles, and with Bullet's 2 s one piece that still rocks keeps the whole pile awake. In the barrel's
// piles of staves, from 2.5 s after the blow, every stave turns slower than 1 radian a second but one to
// three of them a half second are kicked by the contacts between staves for a step or two, up to 4.8
// radians a second, and at 2.5 each kick started the whole pile's wait again (up to 6.5 s before 90% slept;
// Bullet's extra damping of slow bodies did not stop the kicks). At 4.5 a kick of a step or two, a few
// degrees, no longer counts as moving. Chosen by measurement (bench/content/SettleBench.cpp, and every
// object under 64 seeds: 90% asleep within 4 s under each), the piles resting as high as before (the
// median height of the pieces at rest within 1 mm on every object) and looking the same.
inline constexpr float kSleepLinear = 0.3f;
inline constexpr float kSleepAngular = 4.5f;
inline constexpr float kSleepSeconds = 0.6f;
// What kept the piles awake were pieces spinning on the ground like tops, and curved shards rocking and
// rolling, for many seconds (and some rolled off the ground). Bullet's rolling and spinning friction (a
// torque against the turn while two bodies touch: each one's own times the other's friction) stop them on
// the ground (static bodies); between pieces only spinning is damped, so that pieces still roll, tip and
// slide off one another as before: any rolling friction between pieces, or more angular damping, left
// pieces perched on a curved rim when what held them broke, and at 0.1 on every body staves came to rest
// standing. Chosen by measurement (bench/content/SettleBench.cpp: every object blown up under 8 seeds, the
// share asleep after 5 s and the median height the pieces rest at): with the sleeping speeds above, at
// least 90% of the pieces asleep within 5 s on every object; before these frictions, 0-13% after 5 s.
inline constexpr float kGroundRollingFriction = 0.05f;
inline constexpr float kGroundSpinningFriction = 0.4f;
inline constexpr float kRollingFriction = 0.0f;
inline constexpr float kSpinningFriction = 0.1f;
// Inertia of a dynamic body without solid colliders, per kilogram: a ball of radius 0.5.
inline constexpr float kBareInertia = 0.1f;

// What a Bullet collision object stands for: user index 2 holds the kind, user index the slot.
inline constexpr int kBodyObject = 1;
inline constexpr int kTriggerObject = 2;
// Bullet filter groups; the real pair rules live in the world's overlap filter.
inline constexpr int kBodyGroup = 1;
inline constexpr int kTriggerGroup = 2;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return {FromBt(t.getOrigin()), Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()))};
}

inline bool Finite(float f) {
    return std::isfinite(f);
}
inline bool Finite(Vector3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(Quaternion q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

inline uint32_t LayerBit(uint32_t layer) {
    return 1u << layer;
}

template <class Id>
Id MakeId(uint32_t index, uint32_t generation) {
    Id id;
    id.index = index;
    id.generation = generation;
    return id;
}

// Checks a pose once where it enters; the rotation comes back normalised. "" when fine.
std::string CheckPose(Pose& pose, const char* what);

}  // namespace detail

struct PhysicsWorld::Impl {
    struct Body {
        uint32_t generation = 0;
        bool alive = false;
        std::unique_ptr<btRigidBody> rigid;
        std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape; single colliders lend theirs
        btTransform local = btTransform::getIdentity();  // body origin -> Bullet's frame (centre of mass)
        BodyType type = BodyType::Dynamic;
        float mass = 1;
        bool useGravity = true;
        bool allowSleep = true;
        bool continuous = true;
        uint64_t userId = 0;
        std::vector<uint32_t> solids;    // collider slots, in creation order = compound child order
        std::vector<uint32_t> triggers;  // collider slots with their own collision objects
        uint32_t layerBits = 0;          // union over solids, for body-to-body contacts
        uint32_t maskBits = 0;
    };

    struct Collider {
        uint32_t generation = 0;
        bool alive = false;
        uint32_t body = 0;
        uint64_t serial = 0;  // creation order, never reused: orders events and ties
        uint64_t userId = 0;
        ColliderShape shape = ColliderShape::Box;
        bool isTrigger = false;
        uint32_t layer = 0;
        uint32_t mask = 0;
        float friction = 0, restitution = 0;
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> triggerObject;
        btTransform shapeLocal = btTransform::getIdentity();  // body origin -> shape frame (shape centred)
        float volume = 0;
        // Containment, in the shape frame.
        Vector3 halfExtents = Vector3(0.f);
        float radius = 0;
        float halfSegment = 0;
        Axis axis = Axis::Y;
        std::vector<HullPlane> planes;
    };

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return impl->BodiesMeet(static_cast<const btCollisionObject*>(a->m_clientObject),
                                    static_cast<const btCollisionObject*>(b->m_clientObject));
        }
    };

    // Bullet's world, torn down whole. The contacts it predicts for fast bodies (continuous collision) are
    // manifolds that it gives back only at the start of its next step, and its destructor forgets them: those
    // the pool holds went with the pool, those beyond it stayed on the heap. The world's teardown gives them
    // back first.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void ReleasePredictedContacts() { releasePredictiveContacts(); }
    };

    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPooledContacts;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledContacts;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Body> bodies;
    std::vector<Collider> colliders;
    std::vector<uint32_t> freeBodies, freeColliders;
    uint64_t nextSerial = 1;
    int bodyCount = 0, colliderCount = 0;

    std::vector<TriggerContact> enters;                   // of the last step
    std::vector<std::pair<uint64_t, uint64_t>> overlaps;  // (trigger serial, other serial), sorted

    Impl();
    ~Impl();

    // Slot tables (PhysicsWorldSlots.cpp). Find gives the live slot a handle names, or nullptr.
    Body* Find(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        Body& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const Body* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }
    Collider* Find(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        Collider& c = colliders[id.index];
        return c.alive && c.generation == id.generation ? &c : nullptr;
    }
    const Collider* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
    BodyId IdOf(uint32_t slot) const { return detail::MakeId<BodyId>(slot, bodies[slot].generation); }
    ColliderId ColliderIdOf(uint32_t slot) const {
        return detail::MakeId<ColliderId>(slot, colliders[slot].generation);
    }
    // Removes a collider from its body and frees its slot; a solid one rebuilds the body when rebuildBody.
    void DestroyColliderSlot(uint32_t slot, bool rebuildBody);

    // Body-to-body contact rule: triggers never pair (they are queried after the step), at least one body
    // is dynamic (resting kinematic pieces side by side cost nothing), and both sides' layers and masks
    // agree.
    bool BodiesMeet(const btCollisionObject* a, const btCollisionObject* b) const;

    btTransform OriginOf(const Body& b) const { return b.rigid->getWorldTransform() * b.local.inverse(); }

    // Where a collider's shape is in the world.
    btTransform ShapeWorld(const Collider& c) const {
        if (c.triggerObject) return c.triggerObject->getWorldTransform();
        return OriginOf(bodies[c.body]) * c.shapeLocal;
    }

    // The collider a Bullet object (and compound child index) stands for, or nullptr.
    const Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

    // Shapes (PhysicsWorldShapes.cpp): checks the description and builds the collider's shape and
    // containment data; "" when fine.
    std::string BuildShape(const ColliderDesc& desc, Collider& c);

    // Compounds (PhysicsWorldCompounds.cpp). Insert puts a body (out of the world) back in with the mass,
    // flags, gravity and sleep its type calls for; Rebuild rebuilds a body's Bullet shape after its solid
    // colliders changed, keeping its pose and velocity.
    void Insert(Body& b);
    void Rebuild(Body& b);

    // Triggers (PhysicsWorldTriggers.cpp): a body's trigger objects moved to where it is; the enters of
    // the step just run.
    void SyncTriggers(const Body& b);
    struct TriggerQuery;
    void CollectTriggerEnters();

    // Queries (PhysicsWorldQueries.cpp). RayIntoHull: where a ray first enters a convex hull collider, from
    // its face planes: the distance along the (unit) direction and the world normal of the face entered;
    // none when it misses within maxDistance or starts inside. Exact for hulls of any size, where Bullet's
    // iterative ray test can miss a hull of a few centimetres seen from a few units away.
    std::optional<std::pair<float, btVector3>> RayIntoHull(const Collider& c, const btVector3& worldOrigin,
                                                           const btVector3& worldDirection,
                                                           float maxDistance) const;
    bool Contains(const Collider& c, const btVector3& worldPoint) const;
    struct RayFilter;
    struct RayCollector;
    // The solid and trigger colliders the filter wants that contain a point (within kInsideTolerance).
    std::vector<const Collider*> CollidersContaining(const btVector3& point, const RayFilter& wanted) const;
};

}  // namespace engine
