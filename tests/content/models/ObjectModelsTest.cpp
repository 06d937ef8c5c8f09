#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/models/ModelChecks.h"
#include "content/models/ObjectModel.h"
#include "content/models/PieceContacts.h"
#include "platform/core/Log.h"

namespace brittle {
namespace {

using engine::Vector3;
using testing::ExpectConvexPiece;
using testing::OverlapFraction;

// The catalogue's objects with the sound of their material.
const std::map<std::string, std::string> kHitSounds = {
    {"PiggyBank", "hit_ceramic_1"},   {"BoxWooden", "hit_wood_1"},
    {"ColumnAntique", "hit_stone_1"}, {"ChristmasTreeToy", "hit_glass_1"},
    {"Flacon", "hit_glass_1"},        {"Vase", "hit_ceramic_1"},
    {"Barrel", "hit_wood_1"},         {"Amphora", "hit_ceramic_1"},
    {"Chest", "hit_wood_1"},          {"Lantern", "hit_glass_1"},
    {"Bell", "hit_metal_1"},          {"Teapot", "hit_ceramic_1"},
};

bool Inside(Vector3 p, Vector3 lo, Vector3 hi) {
    return p.x > lo.x && p.y > lo.y && p.z > lo.z && p.x < hi.x && p.y < hi.y && p.z < hi.z;
}

TEST(ObjectModels, CatalogueIdsAreExactlyTheGames) {
    std::vector<std::string> ids = ObjectModelIds();
    ASSERT_EQ(ids.size(), kHitSounds.size());
    for (const auto& id : ids) EXPECT_TRUE(kHitSounds.count(id)) << id;
}

class EveryObject : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryObject, IsConvexPiecesStandingOnTheGroundAroundAHollowCentre) {
    const ObjectModel& m = GetObjectModel(GetParam());
    EXPECT_EQ(m.id, GetParam());
    EXPECT_EQ(m.hitSound, kHitSounds.at(GetParam()));
    ASSERT_GE(m.pieces.size(), 20u);
    ASSERT_LE(m.pieces.size(), 200u);
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        ExpectConvexPiece(m.pieces[i], m.id + " piece " + std::to_string(i));
        EXPECT_EQ(m.pieces[i].material, "Lit");
        EXPECT_EQ(m.pieces[i].transparent, m.pieces[i].color.a < 1.0f) << m.id << " piece " << i;
        if (::testing::Test::HasFatalFailure()) return;
    }

    // Size and placement: on the ground plane, about the vertical axis, the size the camera expects.
    const float height = m.boundsMax.y - m.boundsMin.y;
    EXPECT_NEAR(m.boundsMin.y, 0.0f, 0.005f);
    EXPECT_GE(height, 0.78f);
    EXPECT_LE(height, 1.1f);
    const float width = std::max(m.boundsMax.x - m.boundsMin.x, m.boundsMax.z - m.boundsMin.z);
    EXPECT_GE(width, 0.5f);
    EXPECT_LE(width, 0.95f);
    EXPECT_NEAR(m.boundsMin.x + m.boundsMax.x, 0.0f, 0.08f);
    EXPECT_NEAR(m.boundsMin.z + m.boundsMax.z, 0.0f, 0.08f);
    EXPECT_GT(m.boundingRadius, 0.5f * height);

    // The treasure and the bomb sit inside, with room round them: no piece's centre is close.
    for (Vector3 p : {m.treasurePoint, m.bombPoint}) {
        EXPECT_TRUE(Inside(p, m.boundsMin, m.boundsMax)) << m.id;
        for (const auto& piece : m.pieces) EXPECT_GT(glm::length(piece.position - p), 0.08f) << m.id;
    }

    // Chain pieces: distinct valid pieces on the outside, spread round the object and over its height.
    ASSERT_GE(m.chainParts.size(), 4u);
    std::set<int> distinct(m.chainParts.begin(), m.chainParts.end());
    EXPECT_EQ(distinct.size(), m.chainParts.size());
    float yMin = 1e9f, yMax = -1e9f;
    std::set<int> quadrants;
    for (int i : m.chainParts) {
        ASSERT_GE(i, 0);
        ASSERT_LT(size_t(i), m.pieces.size());
        Vector3 c = m.pieces[size_t(i)].position;
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
        quadrants.insert(int(std::floor((std::atan2(c.x, -c.z) + 3.14159265f) / 1.5707964f)) % 4);
    }
    EXPECT_GE(quadrants.size(), 3u) << m.id << " chain pieces crowd one side";
    EXPECT_GT(yMax - yMin, 0.15f * height) << m.id << " chain pieces all at one height";

    // Pieces lie side by side: hardly any sample of one lies deep inside another.
    EXPECT_LT(OverlapFraction(m.pieces, 0.004f), 0.02f) << m.id;
}

// The contact graph: every piece touches a neighbour or the ground, and every one has a way down to the
// ground through the others, so that nothing falls before the first tap.
TEST_P(EveryObject, StandsOnTheGroundThroughItsContacts) {
    const ObjectModel& m = GetObjectModel(GetParam());
    const PieceContacts& c = m.contacts;
    ASSERT_EQ(c.neighbours.size(), m.pieces.size());
    ASSERT_EQ(c.onGround.size(), m.pieces.size());
    std::vector<bool> reached(m.pieces.size(), false);
    std::vector<size_t> todo;
    size_t edges = 0, grounded = 0;
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        EXPECT_TRUE(c.onGround[i] || !c.neighbours[i].empty())
            << m.id << " piece " << i << " touches nothing";
        for (int j : c.neighbours[i]) {
            ASSERT_NE(size_t(j), i);
            const auto& back = c.neighbours[size_t(j)];
            EXPECT_TRUE(std::find(back.begin(), back.end(), int(i)) != back.end())
                << m.id << " " << i << "-" << j;
            // Touching pieces are near each other: no contact across the hollow centre.
            EXPECT_LT(glm::length(m.pieces[i].position - m.pieces[size_t(j)].position), 0.45f) << m.id;
        }
        edges += c.neighbours[i].size();
        if (c.onGround[i]) {
            ++grounded;
            reached[i] = true;
            todo.push_back(i);
        }
    }
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        for (int j : c.neighbours[i])
            if (!reached[size_t(j)]) reached[size_t(j)] = true, todo.push_back(size_t(j));
    }
    for (size_t i = 0; i < m.pieces.size(); ++i)
        EXPECT_TRUE(reached[i]) << m.id << " piece " << i << " (at y " << m.pieces[i].position.y
                                << ") has no way down to the ground";
    EXPECT_GE(grounded, 1u);
    EXPECT_LT(grounded, m.pieces.size() / 2) << m.id << ": most pieces should stand on others";
    EXPECT_GE(edges, 4 * m.pieces.size()) << m.id << ": a piece touches several others";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryObject, ::testing::ValuesIn(ObjectModelIds()),
                         [](const auto& info) { return info.param; });

TEST(ObjectModels, AreBuiltOnceAndKept) {
    const ObjectModel& a = GetObjectModel("Barrel");
    const ObjectModel& b = GetObjectModel("Barrel");
    EXPECT_EQ(&a, &b);
}

// Unknown ids are kept in the process-wide registry like known ones, so the error comes with the first ask
// only. Each run of this test asks for an id never asked before, so it holds in any order and on repeats.
TEST(ObjectModels, UnknownIdGivesAnEmptyModelAndOneError) {
    static int run = 0;
    const std::string id = "Teacup" + std::to_string(++run);
    std::vector<std::string> errors;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    const ObjectModel& m = GetObjectModel(id);
    const ObjectModel& again = GetObjectModel(id);
    engine::Log::SetCapture({});
    EXPECT_EQ(m.id, id);
    EXPECT_TRUE(m.pieces.empty());
    EXPECT_TRUE(m.chainParts.empty());
    EXPECT_EQ(&again, &m) << "kept like a known model";
    ASSERT_EQ(errors.size(), 1u) << "one error for the first ask, none for the second";
    EXPECT_NE(errors[0].find(id), std::string::npos);
}

}  // namespace
}  // namespace brittle
