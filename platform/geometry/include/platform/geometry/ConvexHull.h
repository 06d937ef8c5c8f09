#pragma once
// The convex hull of a point cloud: the one hull builder of the game. The procedural models make every
// breakable piece's mesh from its triangles; the physics makes hull colliders from its corners, planes,
// centroid and volume. Everything is in the points' own frame and units.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// A plane: dot(normal, x) == distance on it; normal unit length, pointing out of the hull.
struct HullPlane {
    Vector3 normal = Vector3(0.f);
    float distance = 0;
};

struct ConvexHull {
    // The corners: input points exactly as given, without the interior ones, the repeated ones and those
    // within `tolerance` of the surface.
    std::vector<Vector3> vertices;
    std::vector<int> sourceIndex;     // per corner: the index of the input point it is
    std::vector<uint32_t> indices;    // three per triangle into vertices, counter-clockwise seen from outside
    std::vector<HullPlane> planes;    // per triangle: its plane; a zero normal marks a sliver of no area
    float tolerance = 0;              // units: points less than this above a plane counted as lying on it
    Vector3 centroid = Vector3(0.f);  // centre of the solid hull (its centre of mass at uniform density)
    float volume = 0;                 // cubic units
    Vector3 boundsMin = Vector3(0.f), boundsMax = Vector3(0.f);  // of the corners

    // True when p lies inside the hull or within `tolerance` units outside every plane.
    bool Contains(Vector3 p, float tolerance) const;
    // The distinct planes of the hull's faces: triangles lying in one plane (within the hull's tolerance over
    // its size) give one, so a box has six. Slivers give none.
    std::vector<HullPlane> FacePlanes() const;
    // The corners of this hull with every face moved inward by up to `shrink` units, clamped so the hull
    // keeps at least 70% of its inner radius (the least distance from the centroid to a face). `applied`
    // receives the amount actually used (0 if none, and then the corners are returned as they are). A physics
    // shape built from these corners with a margin of `applied` has the original outline, its edges rounded
    // by `applied`.
    std::vector<Vector3> Shrunk(float shrink, float* applied) const;
};

struct ConvexHullResult {
    ConvexHull hull;
    std::string error;  // empty on success; otherwise says why the points give no solid hull
    bool Ok() const { return error.empty(); }
};

// Builds the hull of the points. tolerance <= 0 picks one from the size of the cloud (about a millionth of
// it, above float rounding); a larger tolerance (in the points' units) also drops points that lie less than
// that above the hull, which keeps meshes of sampled surfaces lean. The same points always give the same
// hull. Fails with a clear message (never a crash) for fewer than 4 points, a non-finite coordinate, or
// points that all lie within the tolerance of one spot, one line or one plane, since such a cloud encloses no
// volume.
ConvexHullResult BuildConvexHull(std::span<const Vector3> points, float tolerance = 0);

// Largest distance of any of the points above any plane of the hull; the lowest float for no points. For the
// points a hull was built from it is the hull's tolerance at most, give or take a few percent: the planes are
// those of the points nudged by under a twentieth of the tolerance, which keeps exactly coplanar samples
// apart.
float MaxDistanceOutside(const ConvexHull& hull, std::span<const Vector3> points);

}  // namespace engine
