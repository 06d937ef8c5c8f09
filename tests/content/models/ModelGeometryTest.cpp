#include <gtest/gtest.h>

#include "content/models/ModelGeometry.h"
#include "platform/geometry/ConvexHull.h"

namespace brittle {
namespace {

using engine::Vector3;

TEST(ConvexGeometry, VoronoiCellsTileTheSolid) {
    std::vector<Vector3> box = BoxPoints({0, 0, 0}, {1, 0.5f, 0.25f});
    Rng rng(5);
    std::vector<Vector3> seeds;
    for (int i = 0; i < 9; ++i) seeds.push_back(rng.InBox({0, 0, 0}, {1, 0.5f, 0.25f}));
    auto cells = VoronoiCells(box, seeds);
    ASSERT_EQ(cells.size(), seeds.size());
    // The cells' volumes add up to the box's.
    float total = 0;
    for (const auto& cell : cells) {
        const engine::ConvexHullResult built = engine::BuildConvexHull(cell);
        ASSERT_TRUE(built.Ok()) << built.error;
        total += built.hull.volume;
    }
    EXPECT_NEAR(total, 0.125f, 1e-4f);
    // A plane that misses the solid keeps it whole or removes it.
    EXPECT_EQ(ClipConvex(box, {1, 0, 0}, 2).size(), box.size());
    EXPECT_TRUE(ClipConvex(box, {1, 0, 0}, -1).empty());
}

}  // namespace
}  // namespace brittle
