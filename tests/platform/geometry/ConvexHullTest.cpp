#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "platform/geometry/ConvexHull.h"

using namespace engine;

namespace {

// A small fixed generator (xorshift), so every run tests the same clouds.
struct Cloud {
    uint64_t state;
    float Unit() {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return float(state >> 40) / float(1 << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

std::vector<Vector3> BoxCorners(Vector3 lo, Vector3 hi) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return corners;
}

std::vector<Vector3> SphereSamples(int count, float radius, Vector3 centre, uint64_t seed) {
    Cloud cloud{seed};
    std::vector<Vector3> points;
    while (int(points.size()) < count) {
        const Vector3 d(cloud.Range(-1, 1), cloud.Range(-1, 1), cloud.Range(-1, 1));
        if (glm::length(d) > 0.1f) points.push_back(glm::normalize(d) * radius + centre);
    }
    return points;
}

// Closed, convex and outward: every point inside, every triangle facing away from the centroid and winding
// counter-clockwise from outside, the surface a closed polyhedron (each directed edge once, each edge in two
// triangles, Euler characteristic 2), and every corner the input point its source index names.
void ExpectSolidHull(const ConvexHullResult& result, const std::vector<Vector3>& points) {
    ASSERT_TRUE(result.Ok()) << result.error;
    const ConvexHull& hull = result.hull;
    EXPECT_LE(MaxDistanceOutside(hull, points), hull.tolerance * 1.05f);
    ASSERT_EQ(hull.planes.size() * 3, hull.indices.size());
    ASSERT_EQ(hull.sourceIndex.size(), hull.vertices.size());
    for (size_t i = 0; i < hull.vertices.size(); ++i)
        EXPECT_EQ(hull.vertices[i], points[size_t(hull.sourceIndex[i])]);
    EXPECT_GT(hull.volume, 0);
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (size_t t = 0; t * 3 < hull.indices.size(); ++t) {
        const Vector3 &a = hull.vertices[hull.indices[t * 3]], &b = hull.vertices[hull.indices[t * 3 + 1]],
                      &c = hull.vertices[hull.indices[t * 3 + 2]];
        EXPECT_GT(glm::dot(hull.planes[t].normal, a - hull.centroid), 0)
            << "triangle " << t << " looks inwards";
        EXPECT_GE(glm::dot(glm::cross(b - a, c - a), hull.planes[t].normal), 0)
            << "triangle " << t << " winds clockwise";
        for (int e = 0; e < 3; ++e) {
            auto edge = std::pair{hull.indices[t * 3 + size_t(e)], hull.indices[t * 3 + size_t(e + 1) % 3]};
            EXPECT_TRUE(edges.insert(edge).second) << "directed edge used twice";
        }
    }
    for (const auto& [a, b] : edges) EXPECT_TRUE(edges.count({b, a})) << "open edge";
    const long v = long(hull.vertices.size()), f = long(hull.indices.size() / 3), e = long(edges.size() / 2);
    EXPECT_EQ(v - e + f, 2);
}

TEST(ConvexHull, TetrahedronVolumeCentroidAndContainment) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}};
    const ConvexHullResult result = BuildConvexHull(points);
    ExpectSolidHull(result, points);
    const ConvexHull& hull = result.hull;
    EXPECT_EQ(hull.vertices.size(), 4u) << "the interior point is dropped";
    EXPECT_EQ(hull.FacePlanes().size(), 4u);
    EXPECT_NEAR(hull.volume, 1.f / 6.f, 1e-5f);
    EXPECT_NEAR(glm::length(hull.centroid - Vector3(0.25f)), 0, 1e-5f);
    EXPECT_TRUE(hull.Contains(Vector3(0.2f), 0));
    EXPECT_FALSE(hull.Contains(Vector3(0.5f), 1e-4f));
    EXPECT_TRUE(hull.Contains(Vector3(0.3334f), 1e-3f)) << "within the tolerance outside the slanted face";
}

// Interior points, points on faces and edges, and corners repeated once per face (as meshes with flat normals
// repeat them) must not become corners; the box lies away from the origin, as a piece in a model does.
TEST(ConvexHull, BoxKeepsOnlyItsCorners) {
    const Vector3 lo(4.8f, 1.9f, -1.3f), hi(5.2f, 2.1f, -0.7f);
    std::vector<Vector3> points;
    for (int face = 0; face < 3; ++face)
        for (Vector3 corner : BoxCorners(lo, hi)) points.push_back(corner);
    Cloud cloud{3};
    for (int i = 0; i < 200; ++i)
        points.push_back({cloud.Range(lo.x, hi.x), cloud.Range(lo.y, hi.y), cloud.Range(lo.z, hi.z)});
    points.push_back({5.0f, 2.1f, -1.0f});  // on the top face
    points.push_back({5.2f, 2.1f, -1.1f});  // on an edge
    points.push_back({4.9f, 1.9f, -1.3f});  // on another edge
    const ConvexHullResult result = BuildConvexHull(points);
    ExpectSolidHull(result, points);
    const ConvexHull& hull = result.hull;
    EXPECT_EQ(hull.vertices.size(), 8u);
    EXPECT_EQ(hull.indices.size(), 12u * 3);
    EXPECT_EQ(hull.FacePlanes().size(), 6u);
    EXPECT_NEAR(hull.volume, 0.4f * 0.2f * 0.6f, 1e-5f);
    EXPECT_NEAR(glm::length(hull.centroid - (lo + hi) * 0.5f), 0, 1e-5f);
    EXPECT_EQ(hull.boundsMin, lo);
    EXPECT_EQ(hull.boundsMax, hi);
}

// Dense samples of a curved surface and a thin slab of nearly coplanar points (as the flat sides of a cut
// piece are) stay closed and convex; a coarse tolerance keeps the hull near every point with fewer corners.
TEST(ConvexHull, DenseSphereSamplesAndNearlyCoplanarClouds) {
    const std::vector<Vector3> sphere = SphereSamples(3000, 0.3f, Vector3(5, 2, -1), 11);
    const ConvexHullResult exact = BuildConvexHull(sphere);
    ExpectSolidHull(exact, sphere);
    Cloud cloud{7};
    std::vector<Vector3> slab;
    for (int i = 0; i < 400; ++i)
        slab.push_back(
            {cloud.Range(0, 0.2f), cloud.Range(0, 0.1f), float(i % 2) * 0.003f + cloud.Range(0, 1e-6f)});
    ExpectSolidHull(BuildConvexHull(slab), slab);

    const ConvexHullResult lean = BuildConvexHull(sphere, 0.002f);
    ExpectSolidHull(lean, sphere);
    EXPECT_FLOAT_EQ(lean.hull.tolerance, 0.002f);
    EXPECT_LT(lean.hull.vertices.size(), exact.hull.vertices.size());
    EXPECT_LT(exact.hull.tolerance, 1e-5f) << "the automatic tolerance is about a millionth of the cloud";
}

TEST(ConvexHull, DegenerateInputFailsClearly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Vector3> plane, line;
    for (int i = 0; i < 50; ++i) {
        plane.push_back({float(i % 7), float(i / 7), 0});
        line.push_back({float(i), 2.0f * float(i), -float(i)});
    }
    std::vector<Vector3> nearlyFlat = plane;  // thinner than the tolerance of a cloud 7 units across
    nearlyFlat[20].z = 1e-7f;
    const struct {
        const char* name;
        std::vector<Vector3> points;
        const char* says;
    } cases[] = {
        {"empty", {}, "needs at least 4 points not all in one plane; got 0 points"},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "got 3 points"},
        {"one point repeated", std::vector<Vector3>(20, Vector3(0.5f, 1, 2)),
         "all 20 points of the convex hull are at one spot"},
        {"two points repeated", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}}, "one line"},
        {"collinear", line, "all 50 points of the convex hull lie on one line"},
        {"coplanar", plane, "lie in one plane, so they enclose no volume"},
        {"within the tolerance of a plane", nearlyFlat, "one plane"},
        {"not a number",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}},
         "point 3 of the convex hull is not a finite number"},
        {"infinite",
         {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         "point 1 of the convex hull is not a finite number"},
    };
    for (const auto& c : cases) {
        const ConvexHullResult result = BuildConvexHull(c.points);
        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
        EXPECT_TRUE(result.hull.vertices.empty() && result.hull.indices.empty() && result.hull.planes.empty())
            << c.name;
        EXPECT_FALSE(result.hull.Contains(Vector3(0.f), 1)) << c.name << ": no hull contains nothing";
    }
}

// Shrunk by `applied`, every corner lies on one of the face planes moved inward by that much and behind all
// of them, so a physics shape with that margin never reaches past the hull. With `everyFace`, each moved
// plane is also touched (no face is so small that the shrink squeezes it out), so the shape has the hull's
// outline.
void ExpectShrunkBy(const ConvexHull& hull, const std::vector<Vector3>& corners, float applied,
                    bool everyFace, const char* what) {
    const std::vector<HullPlane> faces = hull.FacePlanes();
    for (Vector3 v : corners) {
        float nearest = -1e30f;
        for (const HullPlane& f : faces) nearest = std::max(nearest, glm::dot(f.normal, v) - f.distance);
        EXPECT_NEAR(nearest, -applied, 2e-5f) << what << ": a shrunk corner crosses a face or lies on none";
    }
    if (!everyFace) return;
    for (const HullPlane& f : faces) {
        float highest = -1e30f;
        for (Vector3 v : corners) highest = std::max(highest, glm::dot(f.normal, v) - f.distance);
        EXPECT_NEAR(highest, -applied, 2e-5f) << what << ": a shrunk face is missed";
    }
}

TEST(ConvexHull, ShrinkMovesEveryFaceInwardWithinTheClamp) {
    const std::vector<Vector3> box = BoxCorners({-0.2f, -0.1f, -0.3f}, {0.2f, 0.1f, 0.3f});
    const ConvexHull boxHull = BuildConvexHull(box).hull;
    float applied = 0;
    const std::vector<Vector3> smaller = boxHull.Shrunk(0.01f, &applied);
    EXPECT_FLOAT_EQ(applied, 0.01f);
    ASSERT_EQ(smaller.size(), 8u);
    for (Vector3 v : smaller) {
        EXPECT_NEAR(std::abs(v.x), 0.19f, 1e-5f);
        EXPECT_NEAR(std::abs(v.y), 0.09f, 1e-5f);
        EXPECT_NEAR(std::abs(v.z), 0.29f, 1e-5f);
    }
    // The box's inner radius is 0.1: a shrink of 0.05 is clamped to 30% of it.
    const std::vector<Vector3> clamped = boxHull.Shrunk(0.05f, &applied);
    EXPECT_NEAR(applied, 0.03f, 1e-6f);
    ExpectShrunkBy(boxHull, clamped, applied, true, "clamped box");
    EXPECT_EQ(boxHull.Shrunk(0, &applied), boxHull.vertices);
    EXPECT_EQ(applied, 0);

    // A curved piece: where many faces meet, the shrunk hull gets new corners, and faces the shrink squeezes
    // out count for nothing.
    const std::vector<Vector3> ball = SphereSamples(300, 0.1f, Vector3(1, 2, 3), 5);
    const ConvexHull ballHull = BuildConvexHull(ball).hull;
    const std::vector<Vector3> rounded = ballHull.Shrunk(0.004f, &applied);
    EXPECT_FLOAT_EQ(applied, 0.004f);
    ExpectShrunkBy(ballHull, rounded, applied, false, "ball");
    // An octahedron: four faces meet at every corner, yet each shrunk corner comes once.
    const std::vector<Vector3> octahedron = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    const ConvexHull octaHull = BuildConvexHull(octahedron).hull;
    const std::vector<Vector3> octaSmaller = octaHull.Shrunk(0.1f, &applied);
    EXPECT_EQ(octaSmaller.size(), 6u);
    ExpectShrunkBy(octaHull, octaSmaller, applied, true, "octahedron");
}

}  // namespace
