#pragma once
// The convex hull of a point cloud (quickhull). Every breakable piece is the hull of the points of its region,
// and the physics uses the same points as a convex-hull collider, so the hull must be closed, convex and
// outward-facing for any input, and must say clearly when no solid hull exists.

#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brittle {

struct ConvexHull {
    bool ok = false;
    std::string error;                       // set when ok is false: why the points span no solid
    std::vector<engine::Vector3> vertices;   // the hull's corners (a subset of the input points)
    std::vector<int> sourceIndex;            // per vertex: the index of the input point it is
    std::vector<uint32_t> indices;           // three per triangle into vertices, counter-clockwise from outside
    std::vector<engine::Vector3> planeNormals;  // per triangle: unit outward normal
    std::vector<float> planeOffsets;            // per triangle: dot(normal, p) on its plane
    float tolerance = 0;  // distance within which a point counts as on the hull; used while building
};

// Builds the hull. tolerance <= 0 picks one from the size of the cloud; a larger tolerance (in the points'
// units) drops points that lie less than that above the hull, which keeps meshes of sampled surfaces lean.
// Fails (ok = false, never a crash) for empty input, fewer than four distinct points, or points that all lie on
// one point, line or plane within the tolerance.
ConvexHull BuildConvexHull(std::span<const engine::Vector3> points, float tolerance = 0);

// Largest distance of any point above any face plane of the hull (<= tolerance for a correct hull of them).
float MaxDistanceOutside(const ConvexHull& hull, std::span<const engine::Vector3> points);

}  // namespace brittle
