#pragma once
// The convex hull of a point cloud, as the physics world builds hull colliders from a piece's mesh.
// Everything is in the collider's own frame and units; no Bullet type leaks out of here.

#include "platform/core/Math.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

// A face plane: dot(normal, x) == distance on the face; normal unit length, pointing out of the hull.
struct HullPlane {
    Vector3 normal = Vector3(0.f);
    float distance = 0;
};

struct ConvexHull {
    std::vector<Vector3> vertices;  // the hull's corners; interior and repeated points are dropped
    std::vector<HullPlane> planes;  // one per face
    Vector3 centroid = Vector3(0.f);  // centre of the solid hull (its centre of mass at uniform density)
    float volume = 0;                 // cubic units
    Vector3 boundsMin = Vector3(0.f), boundsMax = Vector3(0.f);

    // True when p lies inside the hull or within `tolerance` units outside a face.
    bool Contains(Vector3 p, float tolerance) const;
    // The corners of this hull with every face moved inward by up to `shrink` units, clamped so the hull
    // keeps at least 70% of its inner radius. `applied` receives the amount actually used (0 if none).
    // A physics shape built from these corners with a margin of `applied` has the original outline.
    std::vector<Vector3> Shrunk(float shrink, float* applied) const;
};

struct ConvexHullResult {
    ConvexHull hull;
    std::string error;  // empty on success; otherwise says why the points give no solid hull
    bool Ok() const { return error.empty(); }
};

// Builds the hull of the points. Fails with a clear message (never a crash) for fewer than 4 points,
// a non-finite coordinate, or points that all lie on one plane, one line or one spot, since such a
// cloud encloses no volume. Flatness is judged relative to the cloud's size.
ConvexHullResult BuildConvexHull(std::span<const Vector3> points);

}  // namespace engine
