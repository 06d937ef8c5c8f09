#pragma once
// Meshes and placements shared by the rendering tests.

#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/MeshData.h"

namespace engine::test {

// The rotation whose local +z points along direction, with local +x to the right (y up).
inline Quaternion LookRotation(const Vector3& direction, const Vector3& up = Vector3(0, 1, 0)) {
    return glm::quatLookAtLH(glm::normalize(direction), up);
}

// Appends a square of side 2 * half centred at c, facing n; u x v = n, so the triangles are counter-clockwise
// seen from the side n points to.
inline void AddQuad(MeshData& m, Vector3 c, Vector3 n, Vector3 u, Vector3 v, float half) {
    auto base = static_cast<uint32_t>(m.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
        m.positions.push_back(c + (u * k[0] + v * k[1]) * half);
        m.normals.push_back(n);
        m.uvs.push_back({(k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A unit cube centred at the origin.
inline MeshData CubeMesh() {
    MeshData m;
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    AddQuad(m, X * 0.5f, X, Y, Z, 0.5f);
    AddQuad(m, -X * 0.5f, -X, Z, Y, 0.5f);
    AddQuad(m, Y * 0.5f, Y, Z, X, 0.5f);
    AddQuad(m, -Y * 0.5f, -Y, X, Z, 0.5f);
    AddQuad(m, Z * 0.5f, Z, X, Y, 0.5f);
    AddQuad(m, -Z * 0.5f, -Z, Y, X, 0.5f);
    return m;
}

// A square of the given side in the y = 0 plane, facing up; uv (0.5, 0.5) at its centre.
inline MeshData GroundMesh(float side) {
    MeshData m;
    AddQuad(m, Vector3(0.0f), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), side * 0.5f);
    return m;
}

// A camera above and in front of the origin, looking at it.
inline CameraDesc FrontCamera() {
    CameraDesc c;
    c.position = Vector3(0.0f, 3.0f, -5.0f);
    c.rotation = LookRotation(-c.position);
    c.fieldOfView = 45.0f;
    c.nearClip = 0.1f;
    c.farClip = 50.0f;
    c.background = Color(0.1f, 0.2f, 0.8f, 1.0f);
    return c;
}

}  // namespace engine::test
