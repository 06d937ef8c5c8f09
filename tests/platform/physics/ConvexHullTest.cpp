#include "platform/physics/ConvexHull.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ConvexHull, TetrahedronVolumeCentroidAndFaces) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}};
    const ConvexHullResult result = BuildConvexHull(points);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.hull.vertices.size(), 4u) << "the interior point is dropped";
    EXPECT_EQ(result.hull.planes.size(), 4u);
    EXPECT_NEAR(result.hull.volume, 1.f / 6.f, 1e-5f);
    EXPECT_NEAR(glm::length(result.hull.centroid - Vector3(0.25f)), 0, 1e-5f);
    EXPECT_TRUE(result.hull.Contains(Vector3(0.2f), 0));
    EXPECT_FALSE(result.hull.Contains(Vector3(0.5f), 1e-4f));
}

TEST(ConvexHull, MeshCornersRepeatedPerFaceGiveOneHull) {
    // A box mesh repeats every corner once per face (three times), as meshes with flat normals do.
    std::vector<Vector3> points;
    for (int face = 0; face < 3; ++face)
        for (int i = 0; i < 8; ++i) points.push_back(Vector3(i & 1 ? 0.2f : -0.2f, i & 2 ? 0.1f : -0.1f, i & 4 ? 0.3f : -0.3f));
    const ConvexHullResult result = BuildConvexHull(points);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.hull.vertices.size(), 8u);
    EXPECT_EQ(result.hull.planes.size(), 6u);
    EXPECT_NEAR(result.hull.volume, 0.4f * 0.2f * 0.6f, 1e-5f);

    float applied = 0;
    const std::vector<Vector3> shrunk = result.hull.Shrunk(0.01f, &applied);
    // Bullet's hull computer works on a fixed-point grid, so corners move by up to about 1e-4 of the size.
    EXPECT_NEAR(applied, 0.01f, 1e-6f);
    for (Vector3 v : shrunk) EXPECT_NEAR(std::abs(v.y), 0.09f, 1e-4f);
}
