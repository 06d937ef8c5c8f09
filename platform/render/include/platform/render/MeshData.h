#pragma once
// Triangle mesh data as the content generators produce it and the renderer and physics consume it.
// Positions in the mesh's local units; counter-clockwise triangles are front faces; normals unit length.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // one per position
    std::vector<Vector2> uvs;       // empty, or one per position
    std::vector<Color> colors;      // empty, or one per position (multiplied with the material colour)
    std::vector<uint32_t> indices;  // three per triangle

    bool Empty() const { return positions.empty() || indices.empty(); }
};

}  // namespace engine
