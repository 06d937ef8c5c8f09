// Queries of the world between steps: whether a collider contains a point, and every collider along a ray.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

// Clips the ray against the face planes: the latest entry and the earliest exit bound the stretch
// inside the hull. The direction must be of unit length for the returned value to be a distance.
// The normal returned is that of the face entered last, in world space.
std::optional<std::pair<float, btVector3>> PhysicsWorld::Impl::RayIntoHull(const Collider& c,
                                                                           const btVector3& worldOrigin,
                                                                           const btVector3& worldDirection,
                                                                           float maxDistance) const {
    if (c.planes.empty()) return std::nullopt;
    const btTransform shape = ShapeWorld(c);
    const Vector3 o = FromBt(shape.invXform(worldOrigin));
    // A direction is only rotated, never moved, and the transpose of a rotation is its inverse.
    const Vector3 u = FromBt(shape.getBasis().transpose() * worldDirection);
    float enter = 0, leave = maxDistance;
    const HullPlane* entered = nullptr;
    for (const HullPlane& plane : c.planes) {
        const float along = glm::dot(plane.normal, u);
        // With faces at x = 1 and x = -1 and a ray from x = 5 towards -x, the first gives along
        // -1, ahead -4 and entry at 4; the second gives along 1, ahead 6 and exit at 6.
        const float ahead = plane.distance - glm::dot(plane.normal, o);  // >= 0: on the inner side
        if (along == 0) {
            if (ahead < 0) return std::nullopt;  // parallel, outside this face
            continue;
        }
        const float t = ahead / along;
        if (along < 0) {  // going in through this face
            // The first face gone in through is noted even when its t is negative, while enter
            // stays at 0; the check after the loop then rejects a ray that starts inside. On equal
            // t the earlier plane keeps the hit.
            if (!entered || t > enter) {
                enter = std::max(enter, t);
                entered = &plane;
            }
        } else {
            leave = std::min(leave, t);
        }
        // Nothing of the ray is left between entry and exit. As leave starts at maxDistance, a
        // hull beyond the ray's reach ends here too.
        if (enter > leave) return std::nullopt;
    }
    // On the inner side of every face it goes in through, the ray starts inside: reported apart.
    if (!entered || !(enter > 0) || enter > maxDistance) return std::nullopt;
    return std::make_pair(enter, shape.getBasis() * ToBt(entered->normal));
}

// Tests in the shape's own frame, where boxes and capsules are aligned with the axes, and lets
// points up to kInsideTolerance outside count as inside.
bool PhysicsWorld::Impl::Contains(const Collider& c, const btVector3& worldPoint) const {
    const Vector3 p = FromBt(ShapeWorld(c).invXform(worldPoint));
    const float t = kInsideTolerance;
    switch (c.shape) {
        case ColliderShape::Box:
            return std::abs(p.x) <= c.halfExtents.x + t && std::abs(p.y) <= c.halfExtents.y + t &&
                   std::abs(p.z) <= c.halfExtents.z + t;
        case ColliderShape::Sphere:
            return glm::length(p) <= c.radius + t;
        case ColliderShape::Capsule: {
            Vector3 q = p;
            float& along = c.axis == Axis::X ? q.x : (c.axis == Axis::Z ? q.z : q.y);
            // Takes away the nearest point of the middle segment, leaving the offset from it. With
            // axis Y, half segment 1 and radius 0.5, the point (0.3, 1.4, 0) becomes (0.3, 0.4,
            // 0), of length 0.5: just on the surface.
            along -= std::clamp(along, -c.halfSegment, c.halfSegment);
            return glm::length(q) <= c.radius + t;
        }
        case ColliderShape::ConvexHull: {
            for (const HullPlane& plane : c.planes)
                if (glm::dot(plane.normal, p) - plane.distance > t) return false;
            // Without planes the loop rejects nothing, so an empty set has to be refused here.
            return !c.planes.empty();
        }
    }
    return false;
}

// Which colliders a ray cast wants: its layer bit set in the mask, triggers only when included.
struct PhysicsWorld::Impl::RayFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool includeTriggers = true;
    bool operator()(const Collider& c) const {
        return (layerMask & LayerBit(c.layer)) != 0 && (includeTriggers || !c.isTrigger);
    }
};

namespace {

// The Bullet objects whose bounds meet a box.
struct ObjectsInBox : btBroadphaseAabbCallback {
    // Candidates only: bounds that meet the box say nothing yet about the shapes themselves.
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// The broad phase narrows the search, then Contains decides for each collider. The pointers lead
// into the colliders table, so they hold only until that table grows or the slot is freed.
auto PhysicsWorld::Impl::CollidersContaining(const btVector3& point, const RayFilter& wanted) const
    -> std::vector<const Collider*> {
    ObjectsInBox around;
    // The same tolerance as in Contains, so that a collider just within it is not lost at the
    // broad phase.
    const btVector3 pad(kInsideTolerance, kInsideTolerance, kInsideTolerance);
    const_cast<btDbvtBroadphase&>(broadphase).aabbTest(point - pad, point + pad, around);
    std::vector<const Collider*> inside;
    for (const btCollisionObject* object : around.objects) {
        const int kind = object->getUserIndex2();
        if (kind == kTriggerObject) {
            const Collider& c = colliders[object->getUserIndex()];
            if (wanted(c) && Contains(c, point)) inside.push_back(&c);
        } else if (kind == kBodyObject) {
            // One Bullet object stands for all of a body's solids, and its bounds cover them
            // together, so each is filtered and tested by itself.
            for (uint32_t slot : bodies[object->getUserIndex()].solids)
                if (wanted(colliders[slot]) && Contains(colliders[slot], point))
                    inside.push_back(&colliders[slot]);
        }
    }
    return inside;
}

// Every hit along a ray, but those in skip: the hit's fraction of the ray and its world normal.
// Convex hulls are met here, exactly, among the bounds Bullet's broad phase finds along the ray;
// Bullet's own narrow phase runs for bodies with other shapes.
struct PhysicsWorld::Impl::RayCollector : btCollisionWorld::RayResultCallback {
    // RayCastAll fills in impl and skip before the cast; both are used without a null check.
    const Impl* impl = nullptr;
    RayFilter accept;
    const std::vector<const Collider*>* skip = nullptr;
    // Mutable because needsCollision is const in Bullet's interface, yet records the exact hull
    // hits.
    mutable std::vector<std::pair<const Collider*, std::pair<float, btVector3>>> found;
    btVector3 from, direction;
    float maxDistance = 0;

    // Returning false keeps Bullet's narrow phase away from an object, either because it is
    // unwanted or because its hulls have just been tested here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex2() == kTriggerObject) {
            const Collider& c = impl->colliders[object->getUserIndex()];
            if (!accept(c)) return false;
            if (c.shape != ColliderShape::ConvexHull) return true;
            Exact(c);
            return false;
        }
        if (object->getUserIndex2() != kBodyObject) return false;
        const auto& body = impl->bodies[object->getUserIndex()];
        // layerBits joins the layers of all solids, so this drops a body only when none of them
        // can match.
        if ((body.layerBits & accept.layerMask) == 0) return false;
        // One other shape sends the whole body to Bullet, hulls included. Testing those hulls
        // exactly as well would report them twice.
        for (uint32_t slot : body.solids)
            if (impl->colliders[slot].shape != ColliderShape::ConvexHull) return true;
        for (uint32_t slot : body.solids)
            if (accept(impl->colliders[slot])) Exact(impl->colliders[slot]);
        return false;
    }
    void Exact(const Collider& c) const {
        // Colliders around the origin already have their hit at distance 0.
        if (std::find(skip->begin(), skip->end(), &c) != skip->end()) return;
        // Stored as a fraction of the ray, the same unit Bullet's hits use. The division relies on
        // RayCastAll casting only when maxDistance is above 0.
        if (auto hit = impl->RayIntoHull(c, from, direction, maxDistance))
            found.push_back({&c, {hit->first / maxDistance, hit->second}});
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index as the triangle index. Without shape
        // info it is -1, which ColliderOf ignores for a body with a single solid.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = impl->ColliderOf(result.m_collisionObject, child);
        if (!c || !accept(*c) || std::find(skip->begin(), skip->end(), c) != skip->end())
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        found.push_back({c, {float(result.m_hitFraction), normal}});
        return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
    }
};

std::vector<RayHit> PhysicsWorld::RayCastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                             uint32_t layerMask, bool includeTriggers) const {
    const Impl& m = *mImpl;
    std::vector<RayHit> hits;
    const float length = glm::length(direction);
    // Written as !(length > 0) so that a NaN length fails as well as a zero one. An infinite
    // maxDistance passes and is cut to kMaxRayDistance below.
    if (!Finite(origin) || !Finite(direction) || !(length > 0) || std::isnan(maxDistance) || maxDistance < 0)
        return hits;
    direction /= length;
    maxDistance = std::min(maxDistance, kMaxRayDistance);

    using Collider = Impl::Collider;
    const Impl::RayFilter wanted{layerMask, includeTriggers};
    auto hitOf = [&](const Collider& c, float distance, Vector3 normal) {
        RayHit hit;
        // The slot is worked out from the address, so c must be an element of m.colliders and not
        // a copy.
        hit.collider = m.ColliderIdOf(uint32_t(&c - m.colliders.data()));
        hit.body = m.IdOf(c.body);
        hit.userId = c.userId;
        hit.point = origin + direction * distance;
        hit.normal = normal;
        hit.distance = distance;
        return hit;
    };

    // Colliders around the origin are hit at distance 0; Bullet's own ray test reports them unreliably.
    const btVector3 from = ToBt(origin);
    const std::vector<const Collider*> inside = m.CollidersContaining(from, wanted);
    // No face is crossed at the origin, so the normal simply points back along the ray.
    for (const Collider* c : inside) hits.push_back(hitOf(*c, 0, -direction));

    if (maxDistance > 0) {
        Impl::RayCollector collector;
        collector.impl = &m;
        collector.accept = wanted;
        collector.skip = &inside;
        collector.from = from;
        collector.direction = ToBt(direction);
        collector.maxDistance = maxDistance;
        collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m.world.rayTest(from, ToBt(origin + direction * maxDistance), collector);
        for (const auto& [c, hit] : collector.found) {
            // Back from fraction to units: 0.25 of a ray 20 long is a distance of 5.
            const float distance = hit.first * maxDistance;
            Vector3 normal = FromBt(hit.second);
            if (const float n = glm::length(normal); n > 0) normal /= n;
            hits.push_back(hitOf(*c, distance, normal));
        }
    }

    // Equal distances, common for colliders around the origin, fall back to creation order. The
    // serial is used because slots are reused and their order says nothing about age.
    std::sort(hits.begin(), hits.end(), [&](const RayHit& x, const RayHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return m.colliders[x.collider.index].serial < m.colliders[y.collider.index].serial;
    });
    return hits;
}

}  // namespace engine
