/*
 * Builds triangle meshes by sweeping rings of vertices, either around an axis from a profile or
 * along a path, and joining neighbouring rings with two triangles per quad. Positions and outward
 * normals are written first and triangles are added without regard to winding; a final pass turns
 * each one to agree with its normals. The normals therefore decide which side is the front, and
 * that pass has to come last. The profile overload only samples points and normals and hands them
 * to the general one.
 */
#include "content/models/MeshTools.h"

#include <cmath>
#include <numbers>

namespace brittle {

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Turns every triangle whose winding disagrees with its vertex normals, so front faces look outward.
void OrientByNormals(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The sum of the three normals stands for the outward side. Swapping two corners reverses
        // the face; a dot product of zero leaves it as it is.
        if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Triangles between consecutive rings of `ring` vertices starting at index base.
void Stitch(MeshData& m, uint32_t rows, uint32_t ring, bool wrapRows) {
    // With wrapRows there is one more band, joining the last ring to the first: five rings give
    // five bands instead of four.
    for (uint32_t j = 0; j + 1 < rows + (wrapRows ? 1 : 0); ++j)
        for (uint32_t i = 0; i < ring; ++i) {
            uint32_t j1 = (j + 1) % rows, i1 = (i + 1) % ring;
            // Vertex numbers count from 0, so the rings must be the first vertices in the mesh.
            uint32_t a = j * ring + i, b = j1 * ring + i, c = j * ring + i1, d = j1 * ring + i1;
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
}
}  // namespace

// points and normals are read in pairs and must have equal length, and around must be at least 1.
MeshData LatheMesh(const std::vector<Vector2>& points, const std::vector<Vector2>& normals,
                   const Frame& frame, int around) {
    MeshData m;
    const uint32_t ring = uint32_t(around) + 1;  // the seam is doubled so uvs could wrap
    for (size_t j = 0; j < points.size(); ++j)
        for (uint32_t i = 0; i < ring; ++i) {
            float th = kTwoPi * float(i) / float(around);
            float c = std::cos(th), s = std::sin(th);
            m.positions.push_back(frame.Point({points[j].x * c, points[j].y, points[j].x * s}));
            m.normals.push_back(frame.Direction({normals[j].x * c, normals[j].y, normals[j].x * s}));
        }
    for (uint32_t j = 0; j + 1 < points.size(); ++j)
        for (uint32_t i = 0; i + 1 < ring; ++i) {
            // No wrap-around is needed here, because the doubled seam vertex closes the circle.
            uint32_t a = j * ring + i, b = (j + 1) * ring + i, c = a + 1, d = b + 1;
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
    // Drop the triangles that collapsed on the axis.
    std::vector<uint32_t> kept;
    // Where the radius is 0 a whole ring shares one position, so one triangle of each adjoining
    // quad has no area. Only indices are dropped; the vertices stay.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 &p = m.positions[m.indices[t]], &q = m.positions[m.indices[t + 1]],
                      &r = m.positions[m.indices[t + 2]];
        if (glm::length(glm::cross(q - p, r - p)) > 1e-12f)
            kept.insert(kept.end(), m.indices.begin() + long(t), m.indices.begin() + long(t) + 3);
    }
    m.indices = std::move(kept);
    OrientByNormals(m);
    return m;
}

MeshData LatheMesh(const LatheProfile& profile, const Frame& frame, int around, int along) {
    std::vector<Vector2> pts, nrm;
    // Both ends are included: along = 4 samples v at 0, 0.25, 0.5, 0.75 and 1. A value of 0 would
    // divide by zero.
    for (int j = 0; j <= along; ++j) {
        float v = float(j) / float(along);
        pts.push_back(profile.Point(v));
        nrm.push_back(profile.Normal(v));
    }
    return LatheMesh(pts, nrm, frame, around);
}

MeshData TubeMesh(const std::vector<Vector3>& path, const std::vector<float>& radius, int sides,
                  bool closed) {
    MeshData m;
    const size_t n =
        closed ? path.size() - 1 : path.size();  // a closed path repeats its first point at the end
    Vector3 prevSide(0);
    for (size_t i = 0; i < n; ++i) {
        size_t next = closed ? (i + 1) % n : std::min(i + 1, n - 1);
        size_t prev = closed ? (i + n - 1) % n : (i > 0 ? i - 1 : 0);
        // The direction is taken across both neighbours, or from one at an open end. Those points
        // must differ, or normalize divides by zero.
        Vector3 t = glm::normalize(path[next] - path[prev]);
        // Carry the ring's orientation along the path so the tube does not twist.
        Vector3 side = glm::length(prevSide) > 0
                           ? prevSide - t * glm::dot(prevSide, t)
                           : glm::cross(t, std::abs(t.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
        // Removing the part along t shortens the vector, so it is brought back to unit length
        // before it serves as a ring axis.
        side = glm::normalize(side);
        prevSide = side;
        Vector3 up = glm::cross(t, side);
        // Past its end the list repeats its last radius, so one entry serves the whole path. The
        // list must not be empty.
        float r = radius[std::min(i, radius.size() - 1)];
        for (int s = 0; s < sides; ++s) {
            float a = kTwoPi * float(s) / float(sides);
            Vector3 dir = std::cos(a) * side + std::sin(a) * up;
            m.positions.push_back(path[i] + r * dir);
            m.normals.push_back(dir);
        }
    }
    // Must run before the caps append vertices of their own after the rings.
    Stitch(m, uint32_t(n), uint32_t(sides), closed);
    if (!closed) {
        // Flat caps at both ends.
        for (int end = 0; end < 2; ++end) {
            size_t i = end == 0 ? 0 : n - 1;
            Vector3 t = glm::normalize(end == 0 ? path[0] - path[1] : path[n - 1] - path[n - 2]);
            uint32_t centre = uint32_t(m.positions.size());
            m.positions.push_back(path[i]);
            m.normals.push_back(t);
            for (int s = 0; s < sides; ++s) {
                // The rim is copied so it can carry the cap's flat normal; sharing the side
                // vertices would round off the edge.
                m.positions.push_back(m.positions[i * size_t(sides) + size_t(s)]);
                m.normals.push_back(t);
            }
            for (int s = 0; s < sides; ++s)
                m.indices.insert(m.indices.end(),
                                 {centre, centre + 1 + uint32_t(s), centre + 1 + uint32_t((s + 1) % sides)});
        }
    }
    // Both caps are emitted with the same winding although they face opposite ways, so one of them
    // relies on being turned here.
    OrientByNormals(m);
    return m;
}

}  // namespace brittle
