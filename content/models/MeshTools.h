#pragma once
// Meshes that need not be convex, for the models that never break (treasures, hammers, the ground).
// Internal to content/models.

#include <vector>

#include "content/models/ModelGeometry.h"
#include "platform/render/MeshData.h"

namespace brittle {

// A surface of revolution about the frame's y axis through the profile points (radius, height) with their
// outward normals, `around` segments; smooth normals. Points on the axis close the surface.
engine::MeshData LatheMesh(const std::vector<engine::Vector2>& points,
                           const std::vector<engine::Vector2>& normals, const Frame& frame, int around);
// The same, sampled from a profile at `along` + 1 evenly spaced points.
engine::MeshData LatheMesh(const LatheProfile& profile, const Frame& frame, int around, int along);
// A round tube along the path with one radius per path point (or one for all); closed loops join their ends.
engine::MeshData TubeMesh(const std::vector<engine::Vector3>& path, const std::vector<float>& radius,
                          int sides, bool closed);

}  // namespace brittle
