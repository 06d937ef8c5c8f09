/*
 * Turns a point cloud into a solid convex hull with corners, outward face planes, volume, centroid
 * and bounds. BuildConvexHull rejects flat or non-finite clouds before Bullet sees them, then
 * copies Bullet's corners and faces into a RawHull and derives the rest from those. Shrunk sends
 * the finished corners through the same ComputeHull with an inset, while Contains needs just the
 * planes. When a result carries an error its hull may be partly filled, so check Ok() before using
 * it.
 */
#include "platform/physics/ConvexHull.h"

#include <LinearMath/btConvexHullComputer.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points closer than this fraction of the cloud's size to a line or plane count as lying on it.
constexpr float kFlatnessTolerance = 1e-5f;
// A shrink may take at most this fraction of the hull's inner radius.
constexpr float kShrinkClamp = 0.3f;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// Runs Bullet's hull computer over the points; faces come back as loops of vertex indices.
struct RawHull {
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> faces;
    float shrinkApplied = 0;
};

// The points must not be empty, since the address of the first one is taken. The shrink applied
// can be lower than the one asked for: with an inner radius of 1, asking for 0.5 gives 0.3 through
// kShrinkClamp.
RawHull ComputeHull(std::span<const Vector3> points, float shrink) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are read as packed float triples");
    btConvexHullComputer computer;
    RawHull raw;
    raw.shrinkApplied = float(computer.compute(&points[0].x, int(sizeof(Vector3)), int(points.size()), shrink,
                                               shrink > 0 ? kShrinkClamp : 0));
    for (int i = 0; i < computer.vertices.size(); ++i) raw.vertices.push_back(FromBt(computer.vertices[i]));
    for (int f = 0; f < computer.faces.size(); ++f) {
        std::vector<int> loop;
        const btConvexHullComputer::Edge* start = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        // A face is a ring of edges, so the walk ends on returning to the first one. A face cannot
        // have more corners than the hull has vertices, so the size test stops a ring that fails
        // to close.
        do {
            loop.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != start && loop.size() <= size_t(computer.vertices.size()));
        if (loop.size() >= 3) raw.faces.push_back(std::move(loop));
    }
    return raw;
}

// Why the cloud encloses no volume, or empty when it has four points spanning space.
std::string DegeneracyOf(std::span<const Vector3> points) {
    if (points.size() < 4)
        return fmt::format("a convex hull needs at least 4 points not all in one plane; got {} point{}",
                           points.size(), points.size() == 1 ? "" : "s");
    // NaN makes comparisons false and would slip through the distance tests below, so it has to be
    // caught first.
    for (size_t i = 0; i < points.size(); ++i)
        if (!IsFinite(points[i])) return fmt::format("point {} of the convex hull is not a finite number", i);
    Vector3 lo = points[0], hi = points[0];
    for (Vector3 p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vector3 size = hi - lo;
    const float tolerance = std::max({size.x, size.y, size.z}) * kFlatnessTolerance;

    const Vector3 p0 = points[0];
    // Starting at -1 lets a distance of 0 win, so a point is picked even when the whole cloud
    // coincides. Ties keep the earliest point.
    auto farthest = [&](auto distance) {
        size_t best = 0;
        float bestDistance = -1;
        for (size_t i = 0; i < points.size(); ++i)
            if (float d = distance(points[i]); d > bestDistance) best = i, bestDistance = d;
        return std::pair{points[best], bestDistance};
    };
    // Grows a spot into a line, a plane and a solid, taking the farthest point at each stage. For
    // (0,0,0), (4,0,0), (1,2,0), (1,1,3): p1 is (4,0,0), p2 is (1,1,3) at about 3.16 from the x
    // axis, and p3 is (1,2,0) at about 1.9 from their plane, so the cloud is solid.
    auto [p1, d1] = farthest([&](Vector3 p) { return glm::length(p - p0); });
    if (d1 <= tolerance || d1 == 0)
        return fmt::format("all {} points of the convex hull are at one spot", points.size());
    const Vector3 axis = (p1 - p0) / d1;
    auto [p2, d2] = farthest([&](Vector3 p) { return glm::length(glm::cross(p - p0, axis)); });
    if (d2 <= tolerance) return fmt::format("all {} points of the convex hull lie on one line", points.size());
    const Vector3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    auto [p3, d3] = farthest([&](Vector3 p) { return std::abs(glm::dot(p - p0, normal)); });
    if (d3 <= tolerance)
        return fmt::format("all {} points of the convex hull lie in one plane, so they enclose no volume",
                           points.size());
    return {};
}

}  // namespace

bool ConvexHull::Contains(Vector3 p, float tolerance) const {
    // Without planes the loop would reject nothing, and an unbuilt hull would contain every point.
    if (planes.empty()) return false;
    for (const HullPlane& plane : planes)
        if (glm::dot(plane.normal, p) - plane.distance > tolerance) return false;
    return true;
}

std::vector<Vector3> ConvexHull::Shrunk(float shrink, float* applied) const {
    *applied = 0;
    // Phrased as a negation so that NaN also counts as no shrink.
    if (!(shrink > 0)) return vertices;
    RawHull raw = ComputeHull(vertices, shrink);
    // Falls back to the full corners while applied is still 0, so corners and margin keep
    // matching.
    if (!(raw.shrinkApplied > 0) || raw.vertices.size() < 4) return vertices;
    *applied = raw.shrinkApplied;
    return raw.vertices;
}

ConvexHullResult BuildConvexHull(std::span<const Vector3> points) {
    ConvexHullResult result;
    result.error = DegeneracyOf(points);
    if (!result.Ok()) return result;

    RawHull raw = ComputeHull(points, 0);
    ConvexHull& hull = result.hull;
    hull.vertices = std::move(raw.vertices);
    // The smallest solid, a tetrahedron, has 4 corners and 4 faces.
    if (hull.vertices.size() < 4 || raw.faces.size() < 4) {
        result.error = fmt::format("the {} points of the convex hull enclose no volume", points.size());
        return result;
    }
    hull.boundsMin = hull.boundsMax = hull.vertices[0];
    for (Vector3 v : hull.vertices) hull.boundsMin = glm::min(hull.boundsMin, v), hull.boundsMax = glm::max(hull.boundsMax, v);

    // Volume and centroid: a fan of tetrahedra from one corner over every face's triangle fan. Faces wind
    // one way, so the signed volumes add up; the sign cancels in the centroid.
    const Vector3 ref = hull.vertices[0];
    double volume6 = 0;
    glm::dvec3 moment(0.0);
    for (const auto& face : raw.faces) {
        const glm::dvec3 a = hull.vertices[face[0]];
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            const glm::dvec3 b = hull.vertices[face[i]], c = hull.vertices[face[i + 1]];
            // Six times the signed volume of one tetrahedron. For corners (0,0,0), (1,0,0),
            // (0,1,0), (0,0,1) with ref at the origin, the faces touching ref give 0 and the far
            // face gives 1 or -1, so the volume is 1/6 and the centroid (0.25, 0.25, 0.25).
            const double v = glm::dot(a - glm::dvec3(ref), glm::cross(b - glm::dvec3(ref), c - glm::dvec3(ref)));
            volume6 += v;
            moment += v * (glm::dvec3(ref) + a + b + c) / 4.0;
        }
    }
    if (std::abs(volume6) < 1e-30) {
        result.error = fmt::format("the {} points of the convex hull enclose no volume", points.size());
        return result;
    }
    hull.volume = float(std::abs(volume6) / 6.0);
    hull.centroid = Vector3(moment / volume6);

    // Face planes by Newell's method (robust for n-gons), turned to face away from the centroid.
    for (const auto& face : raw.faces) {
        Vector3 normal(0.f);
        for (size_t i = 0; i < face.size(); ++i) {
            const Vector3 u = hull.vertices[face[i]], w = hull.vertices[face[(i + 1) % face.size()]];
            normal += Vector3((u.y - w.y) * (u.z + w.z), (u.z - w.z) * (u.x + w.x), (u.x - w.x) * (u.y + w.y));
        }
        const float length = glm::length(normal);
        if (!(length > 0)) continue;
        normal /= length;
        float distance = glm::dot(normal, hull.vertices[face[0]]);
        // Both values flip together to keep describing the same plane. A cube face at x = 1 that
        // came out as normal (-1,0,0), distance -1 has the centroid 0 > -1, so it becomes (1,0,0),
        // 1.
        if (glm::dot(normal, hull.centroid) > distance) normal = -normal, distance = -distance;
        hull.planes.push_back({normal, distance});
    }
    return result;
}

}  // namespace engine
