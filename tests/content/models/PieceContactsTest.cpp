#include <gtest/gtest.h>

#include "content/models/ModelBuilder.h"
#include "content/models/PieceContacts.h"

namespace brittle {
namespace {

using engine::Vector3;

// A box piece of the given half size centred at `at`, its mesh made as the model builder makes a piece's.
PieceModel Box(Vector3 at, Vector3 half) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(
            Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    PieceModel piece;
    piece.position = at;
    piece.mesh = HullMesh(engine::BuildConvexHull(corners).hull, {}, false, Vector3(0), 1.0f);
    return piece;
}

// Two boxes 10 cm wide side by side with a crack between them, one on the ground and one on top of it, and
// boxes apart from the rest.
TEST(PieceContacts, CracksJoinGapsSeparate) {
    const Vector3 half(0.05f);
    const std::vector<PieceModel> pieces = {
        Box({0, 0.05f, 0}, half),         // 0 on the ground
        Box({0.105f, 0.05f, 0}, half),    // 1 beside 0, a 5 mm crack
        Box({-0.03f, 0.1555f, 0}, half),  // 2 on 0, a 5.5 mm crack; 3.5 cm left of 1
        Box({0.105f, 0.2f, 0}, half),     // 3 5 cm above 1, 3.5 cm right of 2: touches nothing
        Box({-0.2f, 0.06f, 0}, half),     // 4 1 cm above the ground, apart from 0 by 10 cm
    };
    const PieceContacts contacts = FindPieceContacts(pieces);
    ASSERT_EQ(contacts.neighbours.size(), pieces.size());
    EXPECT_EQ(contacts.neighbours[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(contacts.neighbours[1], (std::vector<int>{0}));
    EXPECT_EQ(contacts.neighbours[2], (std::vector<int>{0}));
    EXPECT_TRUE(contacts.neighbours[3].empty());
    EXPECT_TRUE(contacts.neighbours[4].empty());
    EXPECT_EQ(contacts.onGround, (std::vector<bool>{true, true, false, false, true}));
}

}  // namespace
}  // namespace brittle
