// Colliders' shapes from their descriptions, and the run's store of prepared convex hulls: a hull's
// geometry is built once per run for the same points.

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

namespace {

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
        const float wanted =
            std::min(kMaxMargin, kMarginFraction * 0.5f * std::min({size.x, size.y, size.z}));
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

ColliderDesc ColliderDesc::Hull(const MeshData& mesh) {
    return Hull(mesh.positions);
}
std::string PhysicsWorld::Impl::BuildShape(const ColliderDesc& desc, Collider& c) {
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
            if (!Finite(desc.radius) || !(desc.radius > 0))
                return "sphere radius must be a finite number > 0";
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

}  // namespace engine
