#include "content/models/ConvexHull.h"
#include "content/models/ModelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace brittle {
namespace {

using engine::Vector3;

// Closed, convex and outward: every point inside, every face facing away from the centre, and the surface a
// closed polyhedron (Euler characteristic 2, each edge in exactly two faces).
void ExpectSolidHull(const ConvexHull& hull, const std::vector<Vector3>& points) {
    ASSERT_TRUE(hull.ok) << hull.error;
    EXPECT_LE(MaxDistanceOutside(hull, points), hull.tolerance * 1.01f);
    Vector3 c(0);
    for (const auto& v : hull.vertices) c += v;
    c /= float(hull.vertices.size());
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (size_t t = 0; t * 3 < hull.indices.size(); ++t) {
        const Vector3& a = hull.vertices[hull.indices[t * 3]];
        EXPECT_GT(glm::dot(hull.planeNormals[t], a - c), 0) << "face " << t << " looks inwards";
        for (int e = 0; e < 3; ++e) {
            auto edge = std::pair{hull.indices[t * 3 + size_t(e)], hull.indices[t * 3 + size_t(e + 1) % 3]};
            EXPECT_TRUE(edges.insert(edge).second) << "directed edge used twice";
        }
    }
    for (const auto& [a, b] : edges) EXPECT_TRUE(edges.count({b, a})) << "open edge";
    long v = long(hull.vertices.size()), f = long(hull.indices.size() / 3), e = long(edges.size() / 2);
    EXPECT_EQ(v - e + f, 2);
}

TEST(ConvexHull, CubeWithInnerPointsKeepsOnlyTheCorners) {
    std::vector<Vector3> pts = BoxPoints({-1, -1, -1}, {1, 1, 1});
    Rng rng(3);
    for (int i = 0; i < 200; ++i) pts.push_back(rng.InBox({-0.99f, -0.99f, -0.99f}, {0.99f, 0.99f, 0.99f}));
    // Points on the faces and duplicates of corners must not become corners.
    pts.push_back({0, 0, 1});
    pts.push_back({1, 1, 1});
    pts.push_back({0.5f, -1, 0.2f});
    ConvexHull hull = BuildConvexHull(pts);
    ExpectSolidHull(hull, pts);
    EXPECT_EQ(hull.vertices.size(), 8u);
    EXPECT_EQ(hull.indices.size(), 12u * 3);
    for (size_t i = 0; i < hull.vertices.size(); ++i) EXPECT_EQ(hull.vertices[i], pts[size_t(hull.sourceIndex[i])]);
}

TEST(ConvexHull, DenseSphereSamplesAndNearlyCoplanarClouds) {
    Rng rng(11);
    std::vector<Vector3> sphere;
    for (int i = 0; i < 3000; ++i) {
        Vector3 d(rng.Signed(), rng.Signed(), rng.Signed());
        if (glm::length(d) < 0.1f) continue;
        sphere.push_back(glm::normalize(d) * 0.3f + Vector3(5, 2, -1));
    }
    ExpectSolidHull(BuildConvexHull(sphere), sphere);
    // A thin slab: many points almost on two planes, as the flat sides of a cut piece are.
    std::vector<Vector3> slab;
    for (int i = 0; i < 400; ++i) slab.push_back({rng.Range(0, 0.2f), rng.Range(0, 0.1f), (i % 2) * 0.003f + rng.Range(0, 1e-6f)});
    ExpectSolidHull(BuildConvexHull(slab), slab);
    // A coarse tolerance keeps the hull convex and near every point.
    ConvexHull lean = BuildConvexHull(sphere, 0.002f);
    ExpectSolidHull(lean, sphere);
    EXPECT_LT(lean.vertices.size(), BuildConvexHull(sphere).vertices.size());
}

TEST(ConvexHull, DegenerateInputFailsClearly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vector3> points;
    };
    std::vector<Vector3> plane, line;
    for (int i = 0; i < 50; ++i) {
        plane.push_back({float(i % 7), float(i / 7), 0});
        line.push_back({float(i), 2.0f * float(i), -float(i)});
    }
    const Case cases[] = {
        {"empty", {}},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"one point repeated", std::vector<Vector3>(20, Vector3(0.5f, 1, 2))},
        {"two points repeated", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}}},
        {"collinear", line},
        {"coplanar", plane},
        {"not finite", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}}},
    };
    for (const auto& c : cases) {
        ConvexHull hull = BuildConvexHull(c.points);
        EXPECT_FALSE(hull.ok) << c.name;
        EXPECT_FALSE(hull.error.empty()) << c.name;
        EXPECT_TRUE(hull.indices.empty()) << c.name;
    }
}

TEST(ConvexGeometry, VoronoiCellsTileTheSolid) {
    std::vector<Vector3> box = BoxPoints({0, 0, 0}, {1, 0.5f, 0.25f});
    Rng rng(5);
    std::vector<Vector3> seeds;
    for (int i = 0; i < 9; ++i) seeds.push_back(rng.InBox({0, 0, 0}, {1, 0.5f, 0.25f}));
    auto cells = VoronoiCells(box, seeds);
    ASSERT_EQ(cells.size(), seeds.size());
    // The cells' volumes add up to the box's (tetrahedra from each hull's centre).
    float total = 0;
    for (const auto& cell : cells) {
        ConvexHull h = BuildConvexHull(cell);
        ASSERT_TRUE(h.ok) << h.error;
        Vector3 c(0);
        for (const auto& v : h.vertices) c += v;
        c /= float(h.vertices.size());
        for (size_t t = 0; t < h.indices.size(); t += 3)
            total += glm::dot(glm::cross(h.vertices[h.indices[t + 1]] - h.vertices[h.indices[t]],
                                         h.vertices[h.indices[t + 2]] - h.vertices[h.indices[t]]),
                              h.vertices[h.indices[t]] - c) / 6.0f;
    }
    EXPECT_NEAR(total, 0.125f, 1e-4f);
    // A plane that misses the solid keeps it whole or removes it.
    EXPECT_EQ(ClipConvex(box, {1, 0, 0}, 2).size(), box.size());
    EXPECT_TRUE(ClipConvex(box, {1, 0, 0}, -1).empty());
}

}  // namespace
}  // namespace brittle
