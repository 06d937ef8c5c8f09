/*
 * Measures the prop models that the getters return by id: hammers, treasures, gems and their
 * shattered forms, the bomb, the ground and the hit shard. The larger tests first pass a model
 * through ExpectSaneProp, then compare its bounds with ranges in metres, and the gem tests add the
 * shared convexity and overlap checks. A last test writes the shard as OBJ text and counts its
 * faces. The tests that provoke failures install a log capture through a static call, so they must
 * reset it before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/models/ModelChecks.h"
#include "content/models/ObjectModel.h"
#include "platform/core/Log.h"
#include "platform/geometry/ConvexHull.h"

namespace brittle {
namespace {

using engine::Vector3;
using testing::ExpectConvexPiece;
using testing::ExpectSaneMesh;
using testing::OverlapFraction;

Vector3 Size(const PropModel& m) {
    return m.boundsMax - m.boundsMin;
}
float Largest(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

void ExpectSaneProp(const PropModel& m) {
    // A fatal failure leaves only this helper and the calling test runs on, which is why the gem
    // test asserts its part count again before it takes parts[0].
    ASSERT_FALSE(m.parts.empty()) << m.id;
    for (size_t i = 0; i < m.parts.size(); ++i)
        ExpectSaneMesh(m.parts[i].mesh, m.id + " part " + std::to_string(i));
}

TEST(PropModels, HammersStrikeWithTheirFaceAtTheOrigin) {
    for (const auto& id : HammerModelIds()) {
        const PropModel& m = GetHammerModel(id);
        EXPECT_EQ(m.id, id);
        ExpectSaneProp(m);
        // The face is at z = 0 and looks along +z; the head lies behind it, the handle rises along +y.
        EXPECT_NEAR(m.boundsMax.z, 0.0f, 0.002f) << id;
        // With the top above 0.3 and the bottom below -0.02 the hammer is over 0.32 tall, so the
        // size check below effectively allows 0.32 to 0.40.
        EXPECT_LT(m.boundsMin.z, -0.1f) << id;
        EXPECT_GT(m.boundsMax.y, 0.3f) << id;
        EXPECT_LT(m.boundsMin.y, -0.02f) << id;
        EXPECT_NEAR(Largest(Size(m)), 0.35f, 0.05f) << id;
    }
}

TEST(PropModels, TreasuresAreSmallAndCentred) {
    std::set<std::string> ids;
    for (const auto& id : TreasureModelIds()) {
        // The set collapses repeated ids, so a duplicate in the list fails the count at the end.
        ids.insert(id);
        const PropModel& m = GetTreasureModel(id);
        EXPECT_EQ(m.id, id);
        ExpectSaneProp(m);
        EXPECT_GE(Largest(Size(m)), 0.15f) << id;
        EXPECT_LE(Largest(Size(m)), 0.25f) << id;
        Vector3 mid = 0.5f * (m.boundsMin + m.boundsMax);
        EXPECT_LT(glm::length(mid), 0.04f) << id;
    }
    EXPECT_EQ(ids.size(), 8u);
}

TEST(PropModels, GemsAreFacetedInTheirFamilysColour) {
    std::set<std::string> seen;
    for (const auto& id : GemModelIds()) {
        const PropModel& m = GetGemModel(id);
        EXPECT_EQ(m.id, id);
        ExpectSaneProp(m);
        // The checks below read parts[0] alone, so a gem must be a single mesh.
        ASSERT_EQ(m.parts.size(), 1u) << id;
        ExpectConvexPiece(m.parts[0], id);
        EXPECT_TRUE(m.parts[0].transparent) << id;
        EXPECT_GE(Largest(Size(m)), 0.12f) << id;
        EXPECT_LE(Largest(Size(m)), 0.25f) << id;
        // A faceted gem has flat faces: at least 8 distinct face normals.
        std::set<std::tuple<int, int, int>> normals;
        // Scaling by 50 and rounding puts normals on a grid of 0.02 (0.577 becomes 29), so tiny
        // float differences within one flat face rarely count as separate normals.
        for (const auto& n : m.parts[0].mesh.normals)
            normals.insert(
                {int(std::lround(n.x * 50)), int(std::lround(n.y * 50)), int(std::lround(n.z * 50))});
        EXPECT_GE(normals.size(), 8u) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 10u);
    // "_1" and "_2" of a family share the colour and differ in cut.
    const auto &a = GetGemModel("Ruby_1"), &b = GetGemModel("Ruby_2");
    EXPECT_EQ(a.parts[0].color, b.parts[0].color);
    // A different cut is recognised by the vertex count, so two cuts with equal counts would fail
    // here even if their shapes differed.
    EXPECT_NE(a.parts[0].mesh.positions.size(), b.parts[0].mesh.positions.size());
    EXPECT_NE(GetGemModel("Ruby_1").parts[0].color, GetGemModel("Emerald_1").parts[0].color);
}

TEST(PropModels, ShatteringGemsAreConvexPiecesFillingTheWholeGem) {
    for (const auto& id : GemModelIds()) {
        const ObjectModel& parts = GetGemPartsModel(id);
        const PropModel& whole = GetGemModel(id);
        EXPECT_EQ(parts.id, id + "_Parts");
        EXPECT_EQ(parts.hitSound, "hit_glass_1");
        ASSERT_GE(parts.pieces.size(), 8u) << id;
        ASSERT_LE(parts.pieces.size(), 20u) << id;
        // This hull is in the gem mesh's own space, without the part's position; the piece
        // vertices are moved into that space before they are compared.
        const engine::ConvexHullResult built = engine::BuildConvexHull(whole.parts[0].mesh.positions);
        ASSERT_TRUE(built.Ok()) << built.error;
        const engine::ConvexHull& gem = built.hull;
        for (size_t i = 0; i < parts.pieces.size(); ++i) {
            const PieceModel& p = parts.pieces[i];
            ExpectConvexPiece(p, id + " part " + std::to_string(i));
            std::vector<Vector3> world;
            for (const auto& v : p.mesh.positions) world.push_back(p.position + v - whole.parts[0].position);
            EXPECT_LE(engine::MaxDistanceOutside(gem, world), 1e-4f)
                << id << " part " << i << " sticks out of the gem";
        }
        // Staying inside the gem does not stop pieces from sharing space, so at most 1% of the
        // samples may lie over 1 mm deep in another piece. The extent check then catches pieces
        // that are all shrunk towards the middle.
        EXPECT_LT(OverlapFraction(parts.pieces, 0.001f), 0.01f) << id;
        // Together the pieces reach the gem's extent.
        EXPECT_NEAR(Largest(parts.boundsMax - parts.boundsMin), Largest(Size(whole)), 0.01f) << id;
    }
}

TEST(PropModels, BombGroundAndShard) {
    const PropModel& bomb = GetBombModel();
    ExpectSaneProp(bomb);
    EXPECT_NEAR(Largest(Size(bomb)), 0.2f, 0.04f);
    EXPECT_LT(glm::length(0.5f * (bomb.boundsMin + bomb.boundsMax)), 0.05f);

    const PropModel& ground = GetGroundModel();
    ExpectSaneProp(ground);
    EXPECT_NEAR(ground.boundsMax.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ground.boundsMin.y, -0.04f, 1e-3f);
    EXPECT_NEAR(Size(ground).x, 6.0f, 0.01f);
    EXPECT_NEAR(Size(ground).z, 6.0f, 0.01f);
    const auto& mesh = ground.parts[0].mesh;
    // ExpectSaneMesh also accepts a mesh with no uvs, so their presence is asserted before the
    // loop indexes them.
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_GE(mesh.uvs[i].x, 0.0f);
        EXPECT_LE(mesh.uvs[i].x, 1.0f);
        Vector3 p = ground.parts[0].position + mesh.positions[i];
        // Picks vertices of the top surface by height and leaves out the outer 0.1 of the 3.0 half
        // width, where normals may tilt at the rim.
        if (p.y > -1e-4f && std::hypot(p.x, p.z) < 2.9f) {
            EXPECT_GT(mesh.normals[i].y, 0.999f);  // a flat top
        }
    }

    const PropModel& shard = GetHitShardModel();
    ExpectSaneProp(shard);
    EXPECT_LT(Largest(Size(shard)), 0.05f);
}

TEST(PropModels, PropTrianglesFaceOutwards) {
    // Front faces agree with the normals, so back-face culling shows the outside of every prop.
    std::vector<const PropModel*> props{&GetBombModel(), &GetGroundModel(), &GetTreasureModel("Goblet"),
                                        &GetTreasureModel("Ring"), &GetHammerModel("WoodenMallet")};
    // The pointers are used after all the getters have run, so the returned models must outlive
    // later getter calls.
    for (const PropModel* m : props)
        for (const auto& part : m->parts) {
            const auto& mesh = part.mesh;
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
                Vector3 n =
                    glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
                // The cross product's length is twice the triangle's area; near zero its direction
                // is only rounding noise.
                if (glm::length(n) < 1e-12f) continue;
                // Summing the three normals tests the triangle's average direction, so one
                // strongly tilted normal on a smooth surface does not fail it.
                ASSERT_GT(glm::dot(n, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0) << m->id;
            }
        }
}

TEST(PropModels, UnknownIdsGiveEmptyModels) {
    // Drops the log lines these lookups may cause. The checks are EXPECT, not ASSERT, so a failure
    // still reaches the call that clears the capture.
    engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
    EXPECT_TRUE(GetHammerModel("Sledge").parts.empty());
    EXPECT_TRUE(GetTreasureModel("Sword").parts.empty());
    EXPECT_TRUE(GetGemModel("Ruby_3").parts.empty());
    EXPECT_TRUE(GetGemPartsModel("Opal_1").pieces.empty());
    engine::Log::SetCapture({});
}

}  // namespace
}  // namespace brittle

#include "content/models/ObjWriter.h"

namespace brittle {
namespace {

TEST(ObjWriter, WritesEveryPieceAsAGroup) {
    const PropModel& shard = GetHitShardModel();
    std::string obj = ObjText(shard.parts);
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(obj.rfind("g piece_0\nv ", 0), 0u);
    size_t faces = 0;
    // The newline in the pattern ties the match to a line start. No face is missed, since the text
    // opens with a group line.
    for (size_t at = obj.find("\nf "); at != std::string::npos; at = obj.find("\nf ", at + 1)) ++faces;
    // Compares with part 0 alone, so it relies on the shard having one part.
    EXPECT_EQ(faces, shard.parts[0].mesh.indices.size() / 3);
    engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
    // The folder does not exist, so the file cannot be opened and the writer must report that by
    // returning false.
    EXPECT_FALSE(WriteObj(shard.parts, "/nonexistent-folder/shard.obj"));
    engine::Log::SetCapture({});
}

}  // namespace
}  // namespace brittle
