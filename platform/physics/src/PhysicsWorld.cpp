#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/geometry/ConvexHull.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace engine {

namespace {

// Bullet's usual collision margin, used by shapes that are large enough; smaller shapes take a fraction of
// their smallest half size so a margin never swallows a small piece.
constexpr float kMaxMargin = 0.04f;
constexpr float kMarginFraction = 0.2f;
// A point this close outside a collider's surface counts as inside it for ray casts.
constexpr float kInsideTolerance = 1e-5f;
// Rays are clipped to this length so an "infinite" distance stays a finite segment for Bullet.
constexpr float kMaxRayDistance = 1e5f;
// Below these speeds (units/s, radians/s) for kSleepSeconds a body falls asleep. Bullet's linear default (0.8)
// suits metre-sized boxes; the game's pieces are a few centimetres to decimetres, so a slide of 0.3 units a
// second must still count as moving; a piece rocking slower than 2.5 radians a second on the ground is hardly
// visible. Bullet puts a whole island of touching bodies to sleep at once, only when every body of it has
// been slow for that long: after an explosion the pieces lie in one or two piles, and with Bullet's 2 s one
// piece that still rocks keeps the whole pile awake.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 2.5f;
constexpr float kSleepSeconds = 0.6f;
// What kept the piles awake were pieces spinning on the ground like tops, and curved shards rocking and
// rolling, for many seconds (and some rolled off the ground). Bullet's rolling and spinning friction (a
// torque against the turn while two bodies touch: each one's own times the other's friction) stop them on
// the ground (static bodies); between pieces only spinning is damped, so that pieces still roll, tip and
// slide off one another as before: any rolling friction between pieces, or more angular damping, left
// pieces perched on a curved rim when what held them broke, and at 0.1 on every body staves came to rest
// standing. Chosen by measurement (bench/content/SettleBench.cpp: every object blown up under 8 seeds, the
// share asleep after 5 s and the median height the pieces rest at): at least 90% of the pieces asleep
// within 2.8-4.3 s on every object but the barrel, whose piles of staves take up to 6.5 s under some seeds;
// before, 0-13% after 5 s (and the barrel's 6-25% after 30 s).
constexpr float kGroundRollingFriction = 0.05f;
constexpr float kGroundSpinningFriction = 0.4f;
constexpr float kRollingFriction = 0.0f;
constexpr float kSpinningFriction = 0.1f;
// Inertia of a dynamic body without solid colliders, per kilogram: a ball of radius 0.5.
constexpr float kBareInertia = 0.1f;

// What a Bullet collision object stands for: user index 2 holds the kind, user index the slot.
constexpr int kBodyObject = 1;
constexpr int kTriggerObject = 2;
// Bullet filter groups; the real pair rules live in the world's overlap filter.
constexpr int kBodyGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btTransform ToBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), ToBt(p.position));
}
Pose FromBt(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return {FromBt(t.getOrigin()), Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()))};
}

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quaternion q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

uint32_t LayerBit(uint32_t layer) { return 1u << layer; }

// Checks a pose once where it enters; the rotation comes back normalised.
std::string CheckPose(Pose& pose, const char* what) {
    if (!Finite(pose.position)) return fmt::format("{} position is not finite", what);
    const float length = glm::length(pose.rotation);
    if (!Finite(pose.rotation) || !(length > 1e-6f)) return fmt::format("{} rotation is not a rotation", what);
    pose.rotation /= length;
    return {};
}

template <class Id>
Id MakeId(uint32_t index, uint32_t generation) {
    Id id;
    id.index = index;
    id.generation = generation;
    return id;
}

// A convex collider's geometry, the same for every collider of the same points: the hull (Quickhull), shrunk
// by the collision margin and centred on its centroid, so the body turns about its centre of mass; its face
// planes in that frame, for exact ray casts.
struct PreparedHull {
    std::string error;  // the points enclose no volume
    std::vector<Vector3> corners;
    float margin = 0;
    Vector3 centroid = Vector3(0.f);
    std::vector<HullPlane> planes;
    float volume = 0;
};

// Prepared hulls by their points, kept for the run: a level shows the same object's pieces again and again,
// and a level change would otherwise build every piece's hull anew on the frame its pieces enter the world.
// A catalogue's worth of pieces is a few megabytes at most; past kMaxPreparedHulls (a program making hulls
// of ever new points) the store starts over.
constexpr size_t kMaxPreparedHulls = 8192;
std::mutex gPreparedHullsMutex;
std::unordered_map<std::string, std::shared_ptr<const PreparedHull>> gPreparedHulls;
uint64_t gHullBuilds = 0;

std::shared_ptr<const PreparedHull> PrepareHull(const std::vector<Vector3>& points) {
    std::string key(points.size() * sizeof(Vector3), '\0');
    if (!points.empty()) std::memcpy(key.data(), points.data(), key.size());
    {
        std::lock_guard lock(gPreparedHullsMutex);
        if (auto it = gPreparedHulls.find(key); it != gPreparedHulls.end()) return it->second;
    }
    auto prepared = std::make_shared<PreparedHull>();
    ConvexHullResult built = BuildConvexHull(points);
    if (!built.Ok()) {
        prepared->error = built.error;
    } else {
        const ConvexHull& hull = built.hull;
        const Vector3 size = hull.boundsMax - hull.boundsMin;
        const float wanted = std::min(kMaxMargin, kMarginFraction * 0.5f * std::min({size.x, size.y, size.z}));
        float margin = 0;
        prepared->corners = hull.Shrunk(wanted, &margin);
        prepared->centroid = hull.centroid;
        for (Vector3& v : prepared->corners) v -= hull.centroid;
        prepared->planes = hull.FacePlanes();
        for (HullPlane& p : prepared->planes) p.distance -= glm::dot(p.normal, hull.centroid);
        // Shrunk by the margin, the shape's rounded outline is the hull itself; a hull too thin to shrink
        // keeps a tiny margin and grows by that much.
        prepared->margin = margin > 0 ? margin : std::min(wanted, 1e-3f);
        prepared->volume = hull.volume;
    }
    std::lock_guard lock(gPreparedHullsMutex);
    ++gHullBuilds;
    if (gPreparedHulls.size() >= kMaxPreparedHulls) gPreparedHulls.clear();
    return gPreparedHulls.emplace(std::move(key), std::move(prepared)).first->second;
}

}  // namespace

uint64_t PhysicsWorld::HullBuilds() {
    std::lock_guard lock(gPreparedHullsMutex);
    return gHullBuilds;
}

ColliderDesc ColliderDesc::Box(Vector3 halfExtents) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.halfExtents = halfExtents;
    return d;
}

ColliderDesc ColliderDesc::Sphere(float radius) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    return d;
}

ColliderDesc ColliderDesc::Capsule(float radius, float height, Axis axis) {
    ColliderDesc d;
    d.shape = ColliderShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    return d;
}

ColliderDesc ColliderDesc::Hull(std::vector<Vector3> points) {
    ColliderDesc d;
    d.shape = ColliderShape::ConvexHull;
    d.points = std::move(points);
    return d;
}

ColliderDesc ColliderDesc::Hull(const MeshData& mesh) { return Hull(mesh.positions); }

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

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Body> bodies;
    std::vector<Collider> colliders;
    std::vector<uint32_t> freeBodies, freeColliders;
    uint64_t nextSerial = 1;
    int bodyCount = 0, colliderCount = 0;

    std::vector<TriggerContact> enters;                     // of the last step
    std::vector<std::pair<uint64_t, uint64_t>> overlaps;  // (trigger serial, other serial), sorted

    Impl() {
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

    ~Impl() {
        for (Collider& c : colliders)
            if (c.alive && c.triggerObject) world.removeCollisionObject(c.triggerObject.get());
        for (Body& b : bodies)
            if (b.alive) world.removeRigidBody(b.rigid.get());
    }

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

    BodyId IdOf(uint32_t slot) const { return MakeId<BodyId>(slot, bodies[slot].generation); }
    ColliderId ColliderIdOf(uint32_t slot) const { return MakeId<ColliderId>(slot, colliders[slot].generation); }

    // Body-to-body contact rule: triggers never pair (they are queried after the step), at least one body
    // is dynamic (resting kinematic pieces side by side cost nothing), and both sides' layers and masks agree.
    bool BodiesMeet(const btCollisionObject* a, const btCollisionObject* b) const {
        if (a->getUserIndex2() != kBodyObject || b->getUserIndex2() != kBodyObject) return false;
        const Body& x = bodies[a->getUserIndex()];
        const Body& y = bodies[b->getUserIndex()];
        if (x.type != BodyType::Dynamic && y.type != BodyType::Dynamic) return false;
        return (x.maskBits & y.layerBits) != 0 && (y.maskBits & x.layerBits) != 0;
    }

    btTransform OriginOf(const Body& b) const { return b.rigid->getWorldTransform() * b.local.inverse(); }

    // Where a collider's shape is in the world.
    btTransform ShapeWorld(const Collider& c) const {
        if (c.triggerObject) return c.triggerObject->getWorldTransform();
        return OriginOf(bodies[c.body]) * c.shapeLocal;
    }

    // The collider a Bullet object (and compound child index) stands for, or nullptr.
    const Collider* ColliderOf(const btCollisionObject* object, int childIndex) const {
        if (object->getUserIndex2() == kTriggerObject) return &colliders[object->getUserIndex()];
        if (object->getUserIndex2() != kBodyObject) return nullptr;
        const Body& b = bodies[object->getUserIndex()];
        if (b.solids.empty()) return nullptr;
        if (b.solids.size() == 1) return &colliders[b.solids[0]];
        if (childIndex >= 0 && size_t(childIndex) < b.solids.size()) return &colliders[b.solids[childIndex]];
        return nullptr;
    }

    void SyncTriggers(const Body& b) {
        if (b.triggers.empty()) return;
        const btTransform origin = OriginOf(b);
        for (uint32_t slot : b.triggers) {
            btCollisionObject* object = colliders[slot].triggerObject.get();
            object->setWorldTransform(origin * colliders[slot].shapeLocal);
            world.updateSingleAabb(object);
        }
    }

    // Puts a body (out of the world) back in with the mass, flags, gravity and sleep its type calls for.
    void Insert(Body& b) {
        btRigidBody* rigid = b.rigid.get();
        const bool dynamic = b.type == BodyType::Dynamic;
        if (dynamic) {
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
        rigid->updateInertiaTensor();
        rigid->setFlags(b.useGravity ? rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                     : rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);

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

    // Rebuilds a body's Bullet shape after its solid colliders changed, keeping its pose and velocity.
    void Rebuild(Body& b) {
        btRigidBody* rigid = b.rigid.get();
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
            btVector3 centre(0, 0, 0);
            float volume = 0;
            for (uint32_t slot : b.solids) {
                centre += colliders[slot].shapeLocal.getOrigin() * colliders[slot].volume;
                volume += colliders[slot].volume;
            }
            b.local = btTransform(btQuaternion::getIdentity(), centre / volume);
            auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
            for (uint32_t slot : b.solids)
                compound->addChildShape(b.local.inverse() * colliders[slot].shapeLocal, colliders[slot].btShape.get());
            shape = compound.get();
            own = std::move(compound);
        }
        for (uint32_t slot : b.solids) b.layerBits |= LayerBit(colliders[slot].layer), b.maskBits |= colliders[slot].mask;
        if (!b.solids.empty()) {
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

    // Checks the description and builds the collider's shape and containment data; "" when fine.
    std::string BuildShape(const ColliderDesc& desc, Collider& c) {
        Pose offset = desc.offset;
        if (std::string e = CheckPose(offset, "the collider's offset"); !e.empty()) return e;
        if (desc.layer > 31) return fmt::format("collider layer {} is outside 0..31", desc.layer);
        if (!Finite(desc.friction) || desc.friction < 0) return "collider friction must be a number >= 0";
        if (!Finite(desc.restitution) || desc.restitution < 0 || desc.restitution > 1)
            return "collider restitution must be a number in 0..1";
        Vector3 centre(0.f);
        switch (desc.shape) {
            case ColliderShape::Box: {
                const Vector3 h = desc.halfExtents;
                if (!Finite(h) || !(h.x > 0 && h.y > 0 && h.z > 0))
                    return "box half extents must be finite numbers > 0";
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                box->setMargin(std::min(kMaxMargin, kMarginFraction * std::min({h.x, h.y, h.z})));
                c.btShape = std::move(box);
                c.halfExtents = h;
                c.volume = 8 * h.x * h.y * h.z;
                break;
            }
            case ColliderShape::Sphere:
                if (!Finite(desc.radius) || !(desc.radius > 0)) return "sphere radius must be a finite number > 0";
                c.btShape = std::make_unique<btSphereShape>(desc.radius);
                c.radius = desc.radius;
                c.volume = 4.f / 3.f * std::numbers::pi_v<float> * desc.radius * desc.radius * desc.radius;
                break;
            case ColliderShape::Capsule: {
                const float r = desc.radius;
                if (!Finite(r) || !(r > 0)) return "capsule radius must be a finite number > 0";
                if (!Finite(desc.height) || desc.height < 0) return "capsule height must be a finite number >= 0";
                const float segment = std::max(0.f, desc.height - 2 * r);
                if (segment == 0)
                    c.btShape = std::make_unique<btSphereShape>(r);
                else if (desc.axis == Axis::X)
                    c.btShape = std::make_unique<btCapsuleShapeX>(r, segment);
                else if (desc.axis == Axis::Z)
                    c.btShape = std::make_unique<btCapsuleShapeZ>(r, segment);
                else
                    c.btShape = std::make_unique<btCapsuleShape>(r, segment);
                c.radius = r;
                c.halfSegment = segment / 2;
                c.axis = desc.axis;
                c.volume = std::numbers::pi_v<float> * r * r * (segment + 4.f / 3.f * r);
                break;
            }
            case ColliderShape::ConvexHull: {
                const std::shared_ptr<const PreparedHull> hull = PrepareHull(desc.points);
                if (!hull->error.empty()) return hull->error;
                centre = hull->centroid;
                c.planes = hull->planes;
                auto shape = std::make_unique<btConvexHullShape>(&hull->corners[0].x, int(hull->corners.size()),
                                                                 int(sizeof(Vector3)));
                shape->setMargin(hull->margin);
                shape->recalcLocalAabb();
                c.btShape = std::move(shape);
                c.volume = hull->volume;
                break;
            }
        }
        c.shape = desc.shape;
        c.shapeLocal = ToBt(offset) * btTransform(btQuaternion::getIdentity(), ToBt(centre));
        return {};
    }

    // Where a ray first enters a convex hull collider, from its face planes: the distance along the
    // (unit) direction and the world normal of the face entered; none when it misses within maxDistance or
    // starts inside. Exact for hulls of any size, where Bullet's iterative ray test can miss a hull of a
    // few centimetres seen from a few units away.
    std::optional<std::pair<float, btVector3>> RayIntoHull(const Collider& c, const btVector3& worldOrigin,
                                                           const btVector3& worldDirection, float maxDistance) const {
        if (c.planes.empty()) return std::nullopt;
        const btTransform shape = ShapeWorld(c);
        const Vector3 o = FromBt(shape.invXform(worldOrigin));
        const Vector3 u = FromBt(shape.getBasis().transpose() * worldDirection);
        float enter = 0, leave = maxDistance;
        const HullPlane* entered = nullptr;
        for (const HullPlane& plane : c.planes) {
            const float along = glm::dot(plane.normal, u);
            const float ahead = plane.distance - glm::dot(plane.normal, o);  // >= 0: on the inner side
            if (along == 0) {
                if (ahead < 0) return std::nullopt;  // parallel, outside this face
                continue;
            }
            const float t = ahead / along;
            if (along < 0) {  // going in through this face
                if (!entered || t > enter) {
                    enter = std::max(enter, t);
                    entered = &plane;
                }
            } else {
                leave = std::min(leave, t);
            }
            if (enter > leave) return std::nullopt;
        }
        // On the inner side of every face it goes in through, the ray starts inside: reported apart.
        if (!entered || !(enter > 0) || enter > maxDistance) return std::nullopt;
        return std::make_pair(enter, shape.getBasis() * ToBt(entered->normal));
    }

    bool Contains(const Collider& c, const btVector3& worldPoint) const {
        const Vector3 p = FromBt(ShapeWorld(c).invXform(worldPoint));
        const float t = kInsideTolerance;
        switch (c.shape) {
            case ColliderShape::Box:
                return std::abs(p.x) <= c.halfExtents.x + t && std::abs(p.y) <= c.halfExtents.y + t &&
                       std::abs(p.z) <= c.halfExtents.z + t;
            case ColliderShape::Sphere: return glm::length(p) <= c.radius + t;
            case ColliderShape::Capsule: {
                Vector3 q = p;
                float& along = c.axis == Axis::X ? q.x : (c.axis == Axis::Z ? q.z : q.y);
                along -= std::clamp(along, -c.halfSegment, c.halfSegment);
                return glm::length(q) <= c.radius + t;
            }
            case ColliderShape::ConvexHull: {
                for (const HullPlane& plane : c.planes)
                    if (glm::dot(plane.normal, p) - plane.distance > t) return false;
                return !c.planes.empty();
            }
        }
        return false;
    }

    void DestroyColliderSlot(uint32_t slot, bool rebuildBody) {
        Collider& c = colliders[slot];
        Body& b = bodies[c.body];
        if (c.triggerObject) {
            world.removeCollisionObject(c.triggerObject.get());
            std::erase(b.triggers, slot);
        } else {
            std::erase(b.solids, slot);
            if (rebuildBody) Rebuild(b);
        }
        c.triggerObject.reset();
        c.btShape.reset();  // after the rebuild: the body's shape no longer refers to it
        c.planes.clear();
        c.alive = false;
        freeColliders.push_back(slot);
        --colliderCount;
    }

    // Trigger query after a step: every collider of another body that overlaps the trigger now.
    struct TriggerQuery : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const Collider* trigger = nullptr;
        const btCollisionObject* object = nullptr;
        std::vector<const Collider*>* found = nullptr;

        bool BothStatic(const Body& other) const {
            return other.type == BodyType::Static && impl->bodies[trigger->body].type == BodyType::Static;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (other == object) return false;
            if (other->getUserIndex2() == kTriggerObject) {
                const Collider& c = impl->colliders[other->getUserIndex()];
                return c.body != trigger->body && !BothStatic(impl->bodies[c.body]);
            }
            if (other->getUserIndex2() != kBodyObject) return false;
            const uint32_t slot = uint32_t(other->getUserIndex());
            const Body& b = impl->bodies[slot];
            return slot != trigger->body && !b.solids.empty() && !BothStatic(b) &&
                   (trigger->mask & b.layerBits) != 0 && (b.maskBits & LayerBit(trigger->layer)) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            if (point.getDistance() > 0) return 0;
            const bool triggerIsA = a->getCollisionObject() == object;
            const Collider* other =
                impl->ColliderOf(triggerIsA ? b->getCollisionObject() : a->getCollisionObject(), triggerIsA ? indexB : indexA);
            if (!other) return 0;
            if ((trigger->mask & LayerBit(other->layer)) == 0 || (other->mask & LayerBit(trigger->layer)) == 0) return 0;
            // Two triggers find each other twice; the older one reports the pair.
            if (other->isTrigger && other->serial < trigger->serial) return 0;
            found->push_back(other);
            return 0;
        }
    };

    void CollectTriggerEnters() {
        enters.clear();
        struct Overlap {
            uint64_t triggerSerial, otherSerial;
            uint32_t trigger, other;
        };
        std::vector<Overlap> now;
        std::vector<const Collider*> found;
        for (uint32_t slot = 0; slot < colliders.size(); ++slot) {
            const Collider& c = colliders[slot];
            if (!c.alive || !c.isTrigger) continue;
            found.clear();
            TriggerQuery query;
            query.impl = this;
            query.trigger = &c;
            query.object = c.triggerObject.get();
            query.found = &found;
            world.contactTest(c.triggerObject.get(), query);
            for (const Collider* other : found)
                now.push_back({c.serial, other->serial, slot, uint32_t(other - colliders.data())});
        }
        std::sort(now.begin(), now.end(), [](const Overlap& x, const Overlap& y) {
            return std::tie(x.triggerSerial, x.otherSerial) < std::tie(y.triggerSerial, y.otherSerial);
        });
        now.erase(std::unique(now.begin(), now.end(),
                              [](const Overlap& x, const Overlap& y) {
                                  return x.triggerSerial == y.triggerSerial && x.otherSerial == y.otherSerial;
                              }),
                  now.end());
        std::vector<std::pair<uint64_t, uint64_t>> pairs;
        pairs.reserve(now.size());
        for (const Overlap& o : now) {
            const std::pair key{o.triggerSerial, o.otherSerial};
            pairs.push_back(key);
            if (std::binary_search(overlaps.begin(), overlaps.end(), key)) continue;
            enters.push_back({ColliderIdOf(o.trigger), ColliderIdOf(o.other), colliders[o.trigger].userId,
                              colliders[o.other].userId});
        }
        overlaps = std::move(pairs);
    }
};

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::GetGravity() const { return FromBt(mImpl->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Log::Warning("physics: gravity ({}, {}, {}) is not finite; kept the old one", gravity.x, gravity.y, gravity.z);
        return;
    }
    mImpl->world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones must fall the same way when they wake.
    for (Impl::Body& b : mImpl->bodies)
        if (b.alive && b.useGravity) b.rigid->setGravity(ToBt(gravity));
}

BodyResult PhysicsWorld::CreateBody(const BodyDesc& desc) {
    BodyResult result;
    Pose pose = desc.pose;
    result.error = CheckPose(pose, "the body's");
    if (result.Ok() && (!Finite(desc.mass) || !(desc.mass > 0))) result.error = "body mass must be a number > 0";
    if (result.Ok() && (!Finite(desc.linearVelocity) || !Finite(desc.angularVelocity)))
        result.error = "body velocity is not finite";
    if (result.Ok() && !(desc.linearDamping >= 0 && desc.linearDamping <= 1 && desc.angularDamping >= 0 &&
                         desc.angularDamping <= 1))
        result.error = "body damping must be in 0..1";
    if (!result.Ok()) return result;

    Impl& m = *mImpl;
    uint32_t slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        slot = uint32_t(m.bodies.size());
        m.bodies.emplace_back();
    }
    Impl::Body& b = m.bodies[slot];
    const uint32_t generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
    b = Impl::Body{};
    b.generation = generation;
    b.alive = true;
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.allowSleep = desc.allowSleep;
    b.continuous = desc.continuousCollision;
    b.userId = desc.userId;
    b.ownShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, b.ownShape.get());
    info.m_startWorldTransform = ToBt(pose);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(int(slot));
    b.rigid->setUserIndex2(kBodyObject);
    m.Insert(b);
    if (b.type == BodyType::Dynamic) {
        b.rigid->setLinearVelocity(ToBt(desc.linearVelocity));
        b.rigid->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    ++m.bodyCount;
    result.id = m.IdOf(slot);
    return result;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *mImpl;
    Impl::Body* b = m.Find(id);
    if (!b) return;
    m.world.removeRigidBody(b->rigid.get());
    for (uint32_t slot : std::vector<uint32_t>(b->triggers)) m.DestroyColliderSlot(slot, false);
    for (uint32_t slot : std::vector<uint32_t>(b->solids)) m.DestroyColliderSlot(slot, false);
    b->rigid.reset();
    b->ownShape.reset();
    b->alive = false;
    m.freeBodies.push_back(id.index);
    --m.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId id) const { return mImpl->Find(id) != nullptr; }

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
    Impl::Collider built;
    result.error = m.BuildShape(desc, built);
    if (!result.Ok()) return result;

    uint32_t slot;
    if (!m.freeColliders.empty()) {
        slot = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        slot = uint32_t(m.colliders.size());
        m.colliders.emplace_back();
    }
    Impl::Collider& c = m.colliders[slot];
    const uint32_t generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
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
        m.Rebuild(b);
    }
    ++m.colliderCount;
    result.id = m.ColliderIdOf(slot);
    return result;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    if (mImpl->Find(id)) mImpl->DestroyColliderSlot(id.index, true);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return mImpl->Find(id) != nullptr; }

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
    rigid->setFlags(useGravity ? rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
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

const std::vector<TriggerContact>& PhysicsWorld::GetTriggerEnters() const { return mImpl->enters; }

std::vector<RayHit> PhysicsWorld::RayCastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                             bool includeTriggers) const {
    const Impl& m = *mImpl;
    std::vector<RayHit> hits;
    const float length = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(length > 0) || std::isnan(maxDistance) || maxDistance < 0)
        return hits;
    direction /= length;
    maxDistance = std::min(maxDistance, kMaxRayDistance);

    using Collider = Impl::Collider;
    auto wanted = [&](const Collider& c) {
        return (layerMask & LayerBit(c.layer)) != 0 && (includeTriggers || !c.isTrigger);
    };
    auto hitOf = [&](const Collider& c, float distance, Vector3 normal) {
        RayHit hit;
        hit.collider = m.ColliderIdOf(uint32_t(&c - m.colliders.data()));
        hit.body = m.IdOf(c.body);
        hit.userId = c.userId;
        hit.point = origin + direction * distance;
        hit.normal = normal;
        hit.distance = distance;
        return hit;
    };

    // Colliders around the origin are hit at distance 0; Bullet's own ray test reports them unreliably.
    struct AroundOrigin : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } around;
    const btVector3 from = ToBt(origin);
    const btVector3 pad(kInsideTolerance, kInsideTolerance, kInsideTolerance);
    const_cast<btDbvtBroadphase&>(m.broadphase).aabbTest(from - pad, from + pad, around);
    std::vector<const Collider*> inside;
    for (const btCollisionObject* object : around.objects) {
        const int kind = object->getUserIndex2();
        if (kind == kTriggerObject) {
            const Collider& c = m.colliders[object->getUserIndex()];
            if (wanted(c) && m.Contains(c, from)) inside.push_back(&c);
        } else if (kind == kBodyObject) {
            for (uint32_t slot : m.bodies[object->getUserIndex()].solids)
                if (wanted(m.colliders[slot]) && m.Contains(m.colliders[slot], from)) inside.push_back(&m.colliders[slot]);
        }
    }
    for (const Collider* c : inside) hits.push_back(hitOf(*c, 0, -direction));

    struct Collector : btCollisionWorld::RayResultCallback {
        const Impl* impl = nullptr;
        const decltype(wanted)* accept = nullptr;
        const std::vector<const Collider*>* skip = nullptr;
        mutable std::vector<std::pair<const Collider*, std::pair<float, btVector3>>> found;
        btVector3 from, direction;
        float maxDistance = 0;
        uint32_t layerMask = 0;
        bool includeTriggers = true;

        // Convex hulls are met here, exactly, among the bounds Bullet's broad phase finds along the ray;
        // Bullet's own narrow phase runs for bodies with other shapes.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex2() == kTriggerObject) {
                const Collider& c = impl->colliders[object->getUserIndex()];
                if (!(*accept)(c)) return false;
                if (c.shape != ColliderShape::ConvexHull) return true;
                Exact(c);
                return false;
            }
            if (object->getUserIndex2() != kBodyObject) return false;
            const auto& body = impl->bodies[object->getUserIndex()];
            if ((body.layerBits & layerMask) == 0) return false;
            for (uint32_t slot : body.solids)
                if (impl->colliders[slot].shape != ColliderShape::ConvexHull) return true;
            for (uint32_t slot : body.solids)
                if ((*accept)(impl->colliders[slot])) Exact(impl->colliders[slot]);
            return false;
        }
        void Exact(const Collider& c) const {
            if (std::find(skip->begin(), skip->end(), &c) != skip->end()) return;
            if (auto hit = impl->RayIntoHull(c, from, direction, maxDistance))
                found.push_back({&c, {hit->first / maxDistance, hit->second}});
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const Collider* c = impl->ColliderOf(result.m_collisionObject, child);
            if (!c || !(*accept)(*c) || std::find(skip->begin(), skip->end(), c) != skip->end())
                return m_closestHitFraction;
            const btVector3 normal = normalInWorldSpace
                                         ? result.m_hitNormalLocal
                                         : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            found.push_back({c, {float(result.m_hitFraction), normal}});
            return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
        }
    } collector;
    if (maxDistance > 0) {
        collector.impl = &m;
        collector.accept = &wanted;
        collector.skip = &inside;
        collector.layerMask = layerMask;
        collector.from = from;
        collector.direction = ToBt(direction);
        collector.maxDistance = maxDistance;
        collector.includeTriggers = includeTriggers;
        collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m.world.rayTest(from, ToBt(origin + direction * maxDistance), collector);
        for (const auto& [c, hit] : collector.found) {
            const float distance = hit.first * maxDistance;
            Vector3 normal = FromBt(hit.second);
            if (const float n = glm::length(normal); n > 0) normal /= n;
            hits.push_back(hitOf(*c, distance, normal));
        }
    }

    std::sort(hits.begin(), hits.end(), [&](const RayHit& x, const RayHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return m.colliders[x.collider.index].serial < m.colliders[y.collider.index].serial;
    });
    return hits;
}

int PhysicsWorld::GetBodyCount() const { return mImpl->bodyCount; }
int PhysicsWorld::GetColliderCount() const { return mImpl->colliderCount; }

}  // namespace engine
