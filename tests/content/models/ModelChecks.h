#pragma once
// Checks shared by the model tests: mesh sanity, convexity of breakable pieces, overlap of pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/models/ObjectModel.h"
#include "platform/geometry/ConvexHull.h"

namespace brittle::testing {

// Indices in range, one normal (unit length) per position, colours and uvs empty or one per position.
inline void ExpectSaneMesh(const engine::MeshData& m, const std::string& what) {
    ASSERT_FALSE(m.Empty()) << what;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    EXPECT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size()) << what;
    EXPECT_TRUE(m.uvs.empty() || m.uvs.size() == m.positions.size()) << what;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << what;
    for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << what;
}

// A breakable piece: its mesh is convex (every vertex on or behind every face plane of its own hull), every
// triangle winds counter-clockwise seen from outside, and every vertex normal points out of its face.
inline void ExpectConvexPiece(const PieceModel& p, const std::string& what) {
    ExpectSaneMesh(p.mesh, what);
    const auto& pos = p.mesh.positions;
    const engine::ConvexHullResult built = engine::BuildConvexHull(pos);
    ASSERT_TRUE(built.Ok()) << what << ": " << built.error;
    EXPECT_LE(engine::MaxDistanceOutside(built.hull, pos), 2e-4f) << what << " is not convex";
    engine::Vector3 c(0);
    for (const auto& v : pos) c += v;
    c /= float(pos.size());
    for (size_t t = 0; t < p.mesh.indices.size(); t += 3) {
        const auto &a = pos[p.mesh.indices[t]], &b = pos[p.mesh.indices[t + 1]],
                   &d = pos[p.mesh.indices[t + 2]];
        engine::Vector3 n = glm::cross(b - a, d - a);
        float longest = std::max({glm::length(b - a), glm::length(d - b), glm::length(a - d)});
        if (glm::length(n) < 1e-3f * longest * longest) continue;  // a sliver's winding says nothing
        n = glm::normalize(n);
        ASSERT_GT(glm::dot(n, (a + b + d) / 3.0f - c), -1e-5f)
            << what << ": triangle " << t / 3 << " faces inwards";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(p.mesh.normals[p.mesh.indices[t + size_t(k)]], n), 0.0f)
                << what << ": normal points inwards";
    }
}

// Fraction of sample points of every piece (its corners pulled 30% towards its centre) that lie more than
// depth inside another piece.
inline float OverlapFraction(const std::vector<PieceModel>& pieces, float depth) {
    struct Solid {
        engine::ConvexHull hull;
        engine::Vector3 centre;
        float radius;
    };
    std::vector<Solid> solids;
    for (const auto& p : pieces) {
        std::vector<engine::Vector3> world;
        for (const auto& v : p.mesh.positions) world.push_back(p.position + v);
        Solid s{engine::BuildConvexHull(world).hull, p.position, 0};
        for (const auto& v : world) s.radius = std::max(s.radius, glm::length(v - p.position));
        solids.push_back(std::move(s));
    }
    size_t samples = 0, inside = 0;
    for (size_t i = 0; i < solids.size(); ++i) {
        const auto& verts = solids[i].hull.vertices;
        size_t stride = std::max<size_t>(1, verts.size() / 24);
        for (size_t k = 0; k < verts.size(); k += stride) {
            engine::Vector3 s = solids[i].centre + 0.7f * (verts[k] - solids[i].centre);
            ++samples;
            for (size_t j = 0; j < solids.size(); ++j) {
                if (j == i || glm::length(s - solids[j].centre) > solids[j].radius) continue;
                const auto& h = solids[j].hull;
                bool in = true;
                for (size_t f = 0; f < h.planes.size() && in; ++f)
                    in = glm::dot(h.planes[f].normal, s) - h.planes[f].distance < -depth;
                if (in) {
                    ++inside;
                    break;
                }
            }
        }
    }
    return samples ? float(inside) / float(samples) : 0.0f;
}

}  // namespace brittle::testing
