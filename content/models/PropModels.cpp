// Models that never break: the hammers, the treasures, the whole gems, the bomb, the ground and the hit
// shard, with the registries that build each once. The gems' "_Parts" versions (which do break) live here
// too, beside the cut of the whole gem they must match.

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "content/models/MeshTools.h"
#include "content/models/ObjectModel.h"
#include "content/models/ObjectRecipes.h"
#include "platform/core/Log.h"
#include "platform/geometry/ConvexHull.h"

namespace brittle {

using engine::Color;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;
using namespace recipe;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

const Color kGold(1.0f, 0.8f, 0.3f);
const Color kDarkWood(0.5f, 0.32f, 0.18f);

// Base style of the parts in these models, with shade and gap at zero. Callers adjust the returned
// copy, for example with transparent for crystal and gems. Flat-faced shapes pass smooth = false
// along with an empty NormalHint; rounded ones keep smooth and give AddPiece a hint.
PieceStyle Solid(Color c, bool smooth = true) {
    PieceStyle s;
    s.color = c;
    s.shade = 0;
    s.gap = 0;
    s.smooth = smooth;
    return s;
}

// A cylinder (or a frustum, radius ra at a and rb at b) between two points, as the convex points of its two
// end rings: handles, shafts, bands.
std::vector<Vector3> Frustum(Vector3 a, Vector3 b, float ra, float rb, int sides = 14) {
    // The frame's y axis runs from a to b, so local y = 0 gives the ring at a and y = len the ring
    // at b. The two points must differ, or there is no axis.
    Frame f = Frame::AlongAxis(a, b - a);
    float len = glm::length(b - a);
    std::vector<Vector3> pts;
    for (int i = 0; i < sides; ++i) {
        float t = 2 * kPi * float(i) / float(sides);
        pts.push_back(f.Point({ra * std::cos(t), 0, ra * std::sin(t)}));
        pts.push_back(f.Point({rb * std::cos(t), len, rb * std::sin(t)}));
    }
    return pts;
}

std::vector<Vector3> Cylinder(Vector3 a, Vector3 b, float r, int sides = 14) {
    return Frustum(a, b, r, r, sides);
}

// Normals for a capped cylinder. The ends are tested first: a point within 1e-4 of an end plane
// gets the direction of that cap, and the rest point straight out from the axis, ignoring any
// taper of the side. A point on the axis between the ends has no such direction, as the last
// normalize would get a zero vector. The ends are captured by value because callers pass
// temporaries.
NormalHint AwayFromAxis(Vector3 a, Vector3 b) {
    return [a, b](Vector3 p) {
        Vector3 d = glm::normalize(b - a);
        Vector3 q = p - a;
        float t = glm::dot(q, d);
        if (t < 1e-4f) return -d;
        if (t > glm::length(b - a) - 1e-4f) return d;
        return glm::normalize(q - d * t);
    };
}

// Exact for a sphere; on a flattened ellipsoid it is the direction from the centre, not the true
// surface normal. The point must differ from the centre.
NormalHint FromCentre(Vector3 c) {
    return [c](Vector3 p) { return glm::normalize(p - c); };
}

// Gives n + 1 points, the last falling on the first again, so the path closes: n = 32 means 33
// points, 11.25 degrees apart. For a true circle a and b must be perpendicular unit vectors.
std::vector<Vector3> Ring(Vector3 centre, float radius, Vector3 a, Vector3 b, int n) {
    std::vector<Vector3> path;
    for (int i = 0; i <= n; ++i) {
        float t = 2 * kPi * float(i) / float(n);
        path.push_back(centre + radius * (std::cos(t) * a + std::sin(t) * b));
    }
    return path;
}

// Goes in as a ready mesh and not through AddPiece, since the convex hull of a ring would fill its
// hole. The single entry in the radius list serves the whole path. The last TubeMesh argument is
// true for this closed path and false for the bomb's open fuse.
void AddTorus(ModelBuilder& b, Vector3 centre, float radius, float tube, Vector3 a, Vector3 c, Color color) {
    b.AddMesh(TubeMesh(Ring(centre, radius, a, c, 32), {tube}, 10, true), Solid(color));
}

// ---- Hammers
// ------------------------------------------------------------------------------------------------- Face
// centre at the origin looking along +z, head towards -z, handle up +y (see ObjectModel.h).

void AddHandle(ModelBuilder& b, float headMid, Color wood, Color grip, Color cap, float radius = 0.014f) {
    // The shaft starts at y = 0, in the middle of the head, so the head hides its lower end and no
    // gap shows where they meet.
    Vector3 a(0, 0, headMid), top(0, 0.3f, headMid);
    b.AddPiece(Frustum(a, top, radius * 1.1f, radius), AwayFromAxis(a, top), Solid(wood));
    // The grip is a sleeve over the top third of the shaft, at 1.18 times the radius where the
    // shaft has at most about 1.03, so it stands proud. It is added even when both have the same
    // colour.
    Vector3 g0(0, 0.2f, headMid), g1(0, 0.3f, headMid);
    b.AddPiece(Cylinder(g0, g1, radius * 1.18f), AwayFromAxis(g0, g1), Solid(grip));
    // The cap spans y = 0.293 to 0.313 and is wider than the grip, so it overlaps the grip's end
    // and closes it.
    b.AddPiece(EllipsoidPoints(Vector3(0, 0.303f, headMid), Vector3(radius * 1.3f, 0.01f, radius * 1.3f)),
               FromCentre(Vector3(0, 0.303f, headMid)), Solid(cap));
}

// A prism along z whose cross-section is an octagon (half-widths hx, hy, corners cut by c), scaled by each
// ring's factor: the blocks of sledge and claw-hammer heads, with bevelled faces.
std::vector<Vector3> OctagonRings(float hx, float hy, float c,
                                  const std::vector<std::pair<float, float>>& rings) {
    // The corner cut c must stay below both half-widths, or the corners change places.
    const Vector2 octagon[] = {{hx - c, -hy}, {hx, -hy + c}, {hx, hy - c},   {hx - c, hy},
                               {-hx + c, hy}, {-hx, hy - c}, {-hx, -hy + c}, {-hx + c, -hy}};
    std::vector<Vector3> pts;
    // Each pair is a z and the factor for the octagon there. A half-width of 0.04 with factor 0.86
    // gives 0.0344 at the end face and 0.04 one ring further in, and the slope between them is the
    // bevel.
    for (const auto& [z, scale] : rings)
        for (const Vector2& p : octagon) pts.push_back({p.x * scale, p.y * scale, z});
    return pts;
}

// The claw of a claw hammer: two tines behind the head that curve back towards the handle, each a chain of
// convex segments along a curve in the y-z plane, thinning to a tip.
void AddClaw(ModelBuilder& b, float rootZ, Color steel) {
    // Six steps give seven spine points, so six segments per tine. The first two control points
    // differ in z alone, so the claw leaves the head straight backwards before it bends up.
    const std::vector<Vector3> spine = Bezier(
        {{0, 0, rootZ}, {0, 0, rootZ - 0.04f}, {0, 0.015f, rootZ - 0.07f}, {0, 0.05f, rootZ - 0.085f}}, 6);
    for (float side : {-1.0f, 1.0f}) {
        for (size_t i = 0; i + 1 < spine.size(); ++i) {
            std::vector<Vector3> pts;
            // A cross-section depends on k and the side, not on the segment, so one segment's far
            // end is the next one's near end and the chain has no gaps.
            for (size_t k : {i, i + 1}) {
                const float t = float(k) / float(spine.size() - 1);
                // The direction runs from the previous spine point to the next. At the two ends
                // the index is clamped to the point itself, which leaves a one-sided difference
                // instead of reading outside the array.
                const Vector3 along =
                    glm::normalize(spine[std::min(k + 1, spine.size() - 1)] - spine[k == 0 ? 0 : k - 1]);
                // The spine lies in the plane x = 0, so along is never parallel to the x axis and
                // the cross product cannot vanish.
                const Vector3 across = glm::normalize(glm::cross(along, Vector3(1, 0, 0)));
                const float height = 0.026f * (1 - t) + 0.004f * t;  // half the tine's height
                // The space between the tines widens from 0.006 at the root to 0.012 at the tip
                // while a tine narrows from 0.013 to 0.005. At the root the section still fits
                // inside the end of the eye block, whose half-widths are 0.02 and 0.03.
                const float inner = 0.003f + 0.003f * t, outer = 0.016f - 0.005f * t;
                for (float x : {inner, outer})
                    for (float h : {-height, height})
                        pts.push_back(spine[k] + Vector3(side * x, 0, 0) + across * h);
            }
            b.AddPiece(pts, NormalHint{}, Solid(steel, false));
        }
    }
}

// Builds the hammer for an id, or returns a model with an empty id when no branch matches, which
// is how Cached recognises an unknown id. The branches share the placement rule that z = 0 is the
// striking face, so a head is laid out from there towards negative z.
PropModel BuildHammer(std::string_view id) {
    ModelBuilder b(std::hash<std::string_view>{}(id));
    if (id == "WoodenMallet") {
        // A carpenter's mallet: a round barrel of pale wood with two darker bands, a plain wooden handle.
        Vector3 back(0, 0, -0.15f), face(0, 0, 0);
        // Profile points are a radius and a distance along the axis. The axis runs from back to
        // face, so distance 0 is the rear at z = -0.15 and distance 0.15 the striking face at z =
        // 0.
        LatheProfile barrel = LatheProfile::Smooth({{0, 0},
                                                    {0.05f, 0},
                                                    {0.06f, 0.02f},
                                                    {0.064f, 0.075f},
                                                    {0.06f, 0.13f},
                                                    {0.05f, 0.15f},
                                                    {0, 0.15f}});
        b.AddPiece(LathePoints(barrel, Frame::AlongAxis(back, face - back), 20, 12), AwayFromAxis(back, face),
                   Solid(Color(0.82f, 0.62f, 0.4f)));
        // The bands sit 0.022 from either end. Their radius of 0.0655 exceeds the widest profile
        // point, 0.064, so they stay visible above the wood.
        for (float z : {-0.128f, -0.022f}) {
            Vector3 a(0, 0, z - 0.006f), c(0, 0, z + 0.006f);
            b.AddPiece(Cylinder(a, c, 0.0655f, 20), AwayFromAxis(a, c), Solid(Color(0.55f, 0.38f, 0.22f)));
        }
        AddHandle(b, -0.075f, Color(0.72f, 0.52f, 0.32f), Color(0.72f, 0.52f, 0.32f),
                  Color(0.6f, 0.42f, 0.25f), 0.017f);
    } else if (id == "IronHammer") {
        // A claw hammer: round striking face on a neck, the eye block the handle goes through, the split
        // claw.
        const Color steel(0.62f, 0.64f, 0.68f);
        // The head is a chain along z: face plate 0 to -0.014, neck to -0.045, eye block to
        // -0.095, then the claw. Neighbours share those values, so moving one joint means changing
        // both sides of it. The handle at -0.07 passes through the middle of the block.
        b.AddPiece(Cylinder({0, 0, -0.014f}, {0, 0, 0}, 0.03f, 20), AwayFromAxis({0, 0, -0.014f}, {0, 0, 0}),
                   Solid(Color(0.75f, 0.77f, 0.8f)));
        b.AddPiece(Frustum({0, 0, -0.045f}, {0, 0, -0.014f}, 0.02f, 0.026f, 20),
                   AwayFromAxis({0, 0, -0.045f}, {0, 0, -0.014f}), Solid(steel));
        b.AddPiece(OctagonRings(0.02f, 0.03f, 0.007f, {{-0.045f, 1}, {-0.095f, 1}}), NormalHint{},
                   Solid(steel, false));
        AddClaw(b, -0.095f, steel);
        AddHandle(b, -0.07f, Color(0.66f, 0.45f, 0.26f), Color(0.12f, 0.12f, 0.13f),
                  Color(0.12f, 0.12f, 0.13f));
    } else if (id == "StoneHammer") {
        // A stone-age hammer: a rough stone lashed to a stick with leather bands.
        Rng rng(7);
        std::vector<Vector3> rock;
        // The ellipsoid is coarse on purpose of its few rings, and random offsets make it uneven.
        // Before them it reaches z = 0.003, so the clamp presses the front points onto the plane z
        // = 0, where the striking face has to be. The generator has its own fixed seed, apart from
        // the builder's.
        for (Vector3 p : EllipsoidPoints({0, 0, -0.065f}, {0.055f, 0.05f, 0.068f}, 9, 6)) {
            p += Vector3(rng.Signed(), rng.Signed(), rng.Signed()) * 0.008f;
            p.z = std::min(p.z, 0.0f);  // the striking side is flat
            rock.push_back(p);
        }
        b.AddPiece(rock, NormalHint{}, Solid(Color(0.56f, 0.55f, 0.52f), false));
        const Color leather(0.36f, 0.23f, 0.13f);
        // The rock's top is near y = 0.05, between the two bands. Their radius of 0.021 clears the
        // shaft, which is at most 0.0176 thick there.
        for (float y : {0.04f, 0.056f}) {
            Vector3 a(0, y - 0.005f, -0.065f), c(0, y + 0.005f, -0.065f);
            b.AddPiece(Cylinder(a, c, 0.021f), AwayFromAxis(a, c), Solid(leather));
        }
        AddTorus(b, {0, 0, -0.065f}, 0.052f, 0.005f, {1, 0, 0}, {0, 1, 0}, leather);
        AddHandle(b, -0.065f, Color(0.58f, 0.42f, 0.27f), Color(0.58f, 0.42f, 0.27f),
                  Color(0.5f, 0.36f, 0.22f), 0.016f);
    } else if (id == "GoldenHammer") {
        // A golden sledgehammer: a heavy double-faced block with bevelled faces and darker bands near each
        // end, on a long red handle.
        const float length = 0.17f;
        // The end rings are scaled down and the inner ones, 0.012 further in, are full size, so
        // both striking ends get the same bevel.
        b.AddPiece(OctagonRings(0.04f, 0.04f, 0.012f,
                                {{0, 0.86f}, {-0.012f, 1}, {-length + 0.012f, 1}, {-length, 0.86f}}),
                   NormalHint{}, Solid(kGold, false));
        // The factor 1.07 lifts the bands 0.0028 above the block's 0.04, so their faces do not
        // coincide with the block's.
        for (float z : {-0.03f, -length + 0.03f})
            b.AddPiece(OctagonRings(0.04f, 0.04f, 0.012f, {{z + 0.006f, 1.07f}, {z - 0.006f, 1.07f}}),
                       NormalHint{}, Solid(Mul(kGold, 0.78f), false));
        AddHandle(b, -length / 2, Color(0.55f, 0.12f, 0.14f), Color(0.4f, 0.08f, 0.1f), kGold, 0.016f);
    } else if (id == "CrystalHammer") {
        // A crystal hammer: a hexagonal crystal, flat-faced at the front and pointed at the back, on a silver
        // handle with a blue grip.
        std::vector<Vector3> pts;
        // The first ring lies wholly in the plane z = 0 and makes the flat striking face. The two
        // wider rings form the hexagonal shaft, and the single point added after the loop draws
        // the back to a tip.
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * float(i) / 6;
            Vector3 ring(std::cos(a), std::sin(a), 0);
            pts.push_back(ring * 0.026f);
            pts.push_back(ring * 0.036f + Vector3(0, 0, -0.014f));
            pts.push_back(ring * 0.036f + Vector3(0, 0, -0.105f));
        }
        pts.push_back({0, 0, -0.165f});
        PieceStyle crystal = Solid(Color(0.62f, 0.9f, 1.0f, 0.8f), false);
        crystal.transparent = true;
        b.AddPiece(pts, NormalHint{}, crystal);
        AddHandle(b, -0.06f, Color(0.8f, 0.82f, 0.86f), Color(0.35f, 0.55f, 0.8f), Color(0.62f, 0.9f, 1.0f));
    } else {
        // The empty id of this model tells Cached that the id is unknown.
        return {};
    }
    return b.FinishProp(std::string(id));
}

// ---- Treasures
// -----------------------------------------------------------------------------------------------

PropModel BuildTreasure(std::string_view id) {
    ModelBuilder b(std::hash<std::string_view>{}(id));
    // The profile's axis runs from z = 0.012 towards the camera, so the coin, 0.024 thick, is
    // centred on z = 0 and its visible face lies at z = -0.012.
    const Frame facing =
        Frame::AlongAxis({0, 0, 0.012f}, {0, 0, -1});  // discs whose face looks at the camera
    if (id == "GoldCoin") {
        LatheProfile coin =
            LatheProfile::Smooth({{0, 0}, {0.088f, 0}, {0.095f, 0.012f}, {0.088f, 0.024f}, {0, 0.024f}});
        b.AddMesh(LatheMesh(coin, facing, 40, 12), Solid(kGold));
        // A raised star on the face.
        std::vector<Vector3> star;
        // Ten corners alternate between radius 0.05 and 0.022, starting with a tip straight up. A
        // corner is stored twice, at the coin's face and at the raised height, so corner i
        // occupies entries 2i and 2i + 1.
        for (int i = 0; i < 10; ++i) {
            float a = kPi / 2 + 2 * kPi * float(i) / 10;
            float r = i % 2 == 0 ? 0.05f : 0.022f;
            for (float z : {-0.012f, -0.017f}) star.push_back({r * std::cos(a), r * std::sin(a), z});
        }
        MeshData starMesh;
        // A star is not convex, and one hull over all its corners would fill the notches, so it is
        // made of ten wedges from the centre to two neighbouring corners. The modulo joins corner
        // 9 back to corner 0.
        for (int i = 0; i < 10; ++i) {
            // Each point of the star is a small convex wedge.
            std::vector<Vector3> wedge{{0, 0, -0.012f},
                                       {0, 0, -0.018f},
                                       star[size_t(i) * 2],
                                       star[size_t(i) * 2 + 1],
                                       star[size_t((i + 1) % 10) * 2],
                                       star[size_t((i + 1) % 10) * 2 + 1]};
            b.AddPiece(wedge, NormalHint{}, Solid(Color(1.0f, 0.86f, 0.4f), false));
        }
    } else if (id == "Crown") {
        // The profile returns to its first point and stays clear of the axis, so turning it gives
        // a hollow band with a wall 0.008 thick, not a solid disc.
        LatheProfile band = LatheProfile::Polyline(
            {{0.082f, -0.06f}, {0.09f, -0.06f}, {0.09f, 0.0f}, {0.082f, 0.0f}, {0.082f, -0.06f}}, 2);
        b.AddMesh(LatheMesh(band, {}, 36, 16), Solid(kGold));
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * float(i) / 6;
            Vector3 dir(std::cos(a), 0, std::sin(a)), side(-std::sin(a), 0, std::cos(a));
            // Radius 0.086 is the middle of the band's wall, from 0.082 to 0.09. The spikes start
            // there, and their front edge begins at y = -0.002, just below the band's top, so no
            // slit shows.
            Vector3 base = dir * 0.086f;
            b.AddPiece(
                {base + side * 0.035f + Vector3(0, -0.002f, 0), base - side * 0.035f + Vector3(0, -0.002f, 0),
                 base + side * 0.035f - dir * 0.006f, base - side * 0.035f - dir * 0.006f,
                 base + Vector3(0, 0.06f, 0), base + Vector3(0, 0.06f, 0) - dir * 0.005f},
                NormalHint{}, Solid(kGold, false));
            // The ball's centre is 0.008 above the spike's tip and its radius is 0.011, so it
            // swallows the tip.
            Vector3 tip = base + Vector3(0, 0.068f, 0);
            b.AddPiece(EllipsoidPoints(tip, Vector3(0.011f), 10, 6), FromCentre(tip),
                       Solid(Color(0.95f, 0.93f, 0.88f)));
            // The jewel sits on the outer wall at half the height of the band. Odd positions are
            // red and even ones blue, three of each.
            Vector3 jewel = dir * 0.09f + Vector3(0, -0.03f, 0);
            b.AddPiece(LensPoints(jewel, dir, 0.011f, 0.011f, 0, 0.008f), NormalHint{},
                       Solid(i % 2 ? Color(0.85f, 0.08f, 0.15f) : Color(0.1f, 0.3f, 0.9f), false));
        }
    } else if (id == "Ring") {
        AddTorus(b, {0, -0.02f, 0}, 0.058f, 0.011f, {1, 0, 0}, {0, 1, 0}, kGold);
        Vector3 top(0, 0.045f, 0);
        // The socket reaches from y = 0.033 to 0.055 while the band's upper edge is at 0.049, so
        // its foot is buried in the gold.
        b.AddPiece(Cylinder(top - Vector3(0, 0.012f, 0), top + Vector3(0, 0.01f, 0), 0.02f, 12),
                   AwayFromAxis(top - Vector3(0, 0.012f, 0), top + Vector3(0, 0.01f, 0)), Solid(kGold));
        std::vector<Vector3> gem;
        // The upper ring is turned by 0.39 radians, about half of the 45 degree step, which gives
        // triangular facets between the rings. The lowest point, at y = 0.049, lies inside the
        // socket, so the stone looks set into it.
        for (int i = 0; i < 8; ++i) {
            float a = 2 * kPi * float(i) / 8;
            gem.push_back(top + Vector3(0.026f * std::cos(a), 0.018f, 0.026f * std::sin(a)));
            gem.push_back(top + Vector3(0.015f * std::cos(a + 0.39f), 0.034f, 0.015f * std::sin(a + 0.39f)));
        }
        gem.push_back(top + Vector3(0, 0.004f, 0));
        PieceStyle stone = Solid(Color(0.1f, 0.35f, 0.95f, 0.9f), false);
        stone.transparent = true;
        b.AddPiece(gem, NormalHint{}, stone);
    } else if (id == "Key") {
        const Color bronze(0.86f, 0.66f, 0.3f);
        AddTorus(b, {0, 0.07f, 0}, 0.036f, 0.01f, {1, 0, 0}, {0, 1, 0}, bronze);
        // The shaft starts at y = 0.034, which is the bottom of the bow's circle (0.07 - 0.036).
        // The ball added last covers this joint.
        Vector3 a(0, 0.034f, 0), c(0, -0.12f, 0);
        b.AddPiece(Cylinder(a, c, 0.009f), AwayFromAxis(a, c), Solid(bronze));
        // The teeth begin at x = 0.008, inside the shaft's radius of 0.009, so they are attached
        // to it.
        b.AddPiece(BoxPoints({0.008f, -0.118f, -0.005f}, {0.045f, -0.1f, 0.005f}), NormalHint{},
                   Solid(bronze, false));
        b.AddPiece(BoxPoints({0.008f, -0.09f, -0.005f}, {0.035f, -0.076f, 0.005f}), NormalHint{},
                   Solid(bronze, false));
        b.AddPiece(EllipsoidPoints({0, 0.03f, 0}, Vector3(0.014f), 10, 6), FromCentre({0, 0.03f, 0}),
                   Solid(bronze));
    } else if (id == "Medal") {
        LatheProfile disc =
            LatheProfile::Smooth({{0, 0}, {0.056f, 0}, {0.062f, 0.008f}, {0.056f, 0.016f}, {0, 0.016f}});
        // The disc is 0.016 thick and starts at z = 0.008, so its front is at z = -0.008, where
        // the raised lens begins. Its top edge at y = 0.017 overlaps the small loop, and the loop
        // in turn reaches up to the ribbon.
        Frame f = Frame::AlongAxis({0, -0.045f, 0.008f}, {0, 0, -1});
        b.AddMesh(LatheMesh(disc, f, 36, 10), Solid(kGold));
        b.AddPiece(LensPoints({0, -0.045f, -0.008f}, {0, 0, -1}, 0.036f, 0.036f, 0, 0.004f), NormalHint{},
                   Solid(Color(1.0f, 0.88f, 0.45f), false));
        AddTorus(b, {0, 0.022f, 0}, 0.012f, 0.004f, {1, 0, 0}, {0, 1, 0}, kGold);
        // The ribbon: a red and a blue strip crossing above the medal.
        b.AddPiece({{-0.055f, 0.11f, -0.003f},
                    {-0.025f, 0.11f, -0.003f},
                    {-0.055f, 0.11f, 0.003f},
                    {-0.025f, 0.11f, 0.003f},
                    {-0.012f, 0.03f, -0.003f},
                    {0.012f, 0.03f, -0.003f},
                    {-0.012f, 0.03f, 0.003f},
                    {0.012f, 0.03f, 0.003f}},
                   NormalHint{}, Solid(Color(0.85f, 0.12f, 0.15f), false));
        // The blue strip occupies z = -0.007 to -0.003 and the red one -0.003 to 0.003, so blue
        // passes in front, towards the camera, and the two do not cut into each other.
        b.AddPiece({{0.025f, 0.11f, -0.007f},
                    {0.055f, 0.11f, -0.007f},
                    {0.025f, 0.11f, -0.003f},
                    {0.055f, 0.11f, -0.003f},
                    {-0.012f, 0.034f, -0.007f},
                    {0.012f, 0.034f, -0.007f},
                    {-0.012f, 0.034f, -0.003f},
                    {0.012f, 0.034f, -0.003f}},
                   NormalHint{}, Solid(Color(0.12f, 0.25f, 0.8f), false));
    } else if (id == "PocketWatch") {
        // The watch is layered in depth: the case ends at z = -0.014, the dial starts at -0.0145
        // and is 0.002 high, and the hands fill -0.0165 to -0.019. A thicker dial would hide the
        // hands unless they move forward too.
        LatheProfile caseProfile =
            LatheProfile::Smooth({{0, 0}, {0.07f, 0}, {0.078f, 0.014f}, {0.07f, 0.028f}, {0, 0.028f}});
        b.AddMesh(LatheMesh(caseProfile, Frame::AlongAxis({0, -0.02f, 0.014f}, {0, 0, -1}), 40, 12),
                  Solid(kGold));
        b.AddPiece(LensPoints({0, -0.02f, -0.0145f}, {0, 0, -1}, 0.06f, 0.06f, 0, 0.002f), NormalHint{},
                   Solid(Color(0.97f, 0.96f, 0.9f), false));
        const Color ink(0.1f, 0.1f, 0.12f);
        b.AddPiece(BoxPoints({-0.002f, -0.021f, -0.019f}, {0.002f, 0.025f, -0.0165f}), NormalHint{},
                   Solid(ink, false));
        b.AddPiece(BoxPoints({-0.002f, -0.022f, -0.019f}, {0.032f, -0.018f, -0.0165f}), NormalHint{},
                   Solid(ink, false));
        for (int i = 0; i < 12; ++i) {
            float a = 2 * kPi * float(i) / 12;
            Vector3 p(0.05f * std::cos(a), -0.02f + 0.05f * std::sin(a), -0.0165f);
            b.AddPiece(EllipsoidPoints(p, Vector3(0.0035f, 0.0035f, 0.0015f), 8, 4), NormalHint{},
                       Solid(ink, false));
        }
        // The stem starts at y = 0.055, below the case's top at 0.058, and ends at 0.072, above
        // the loop's lower edge at 0.069, so the three parts hang together.
        b.AddPiece(Cylinder({0, 0.055f, 0}, {0, 0.072f, 0}, 0.01f),
                   AwayFromAxis({0, 0.055f, 0}, {0, 0.072f, 0}), Solid(kGold));
        AddTorus(b, {0, 0.09f, 0}, 0.017f, 0.004f, {1, 0, 0}, {0, 1, 0}, kGold);
    } else if (id == "Necklace") {
        std::vector<Vector3> curve = Bezier(
            {{-0.085f, 0.08f, 0}, {-0.08f, -0.07f, -0.02f}, {0.08f, -0.07f, -0.02f}, {0.085f, 0.08f, 0}}, 18);
        for (const auto& p : curve)
            b.AddPiece(EllipsoidPoints(p, Vector3(0.0105f), 10, 6), FromCentre(p),
                       Solid(Color(0.96f, 0.94f, 0.9f)));
        // With two steps the curve has three samples, and entry 1 is its middle, (0, -0.0325,
        // -0.015), the lowest point of the string. The control points must stay the same as those
        // of the pearls above, or the drop leaves the chain.
        Vector3 low = Bezier(
            {{-0.085f, 0.08f, 0}, {-0.08f, -0.07f, -0.02f}, {0.08f, -0.07f, -0.02f}, {0.085f, 0.08f, 0}},
            2)[1];
        std::vector<Vector3> drop;
        // The drop has an eight-cornered ring, wider than deep, with one point 0.023 above it and
        // one 0.04 below, which gives the long lower half.
        for (int i = 0; i < 8; ++i) {
            float a = 2 * kPi * float(i) / 8;
            drop.push_back(low + Vector3(0.022f * std::cos(a), -0.035f, 0.012f * std::sin(a) - 0.004f));
        }
        drop.push_back(low + Vector3(0, -0.012f, -0.004f));
        drop.push_back(low + Vector3(0, -0.075f, -0.004f));
        PieceStyle ruby = Solid(Color(0.85f, 0.06f, 0.16f, 0.9f), false);
        ruby.transparent = true;
        b.AddPiece(drop, NormalHint{}, ruby);
    } else if (id == "Goblet") {
        // The profile climbs the outside from the foot to the rim at radius 0.07, steps in to
        // 0.064 and goes down the inside to the axis at height 0, so the cup is hollow with a
        // solid stem beneath.
        LatheProfile cup = LatheProfile::Smooth({{0, -0.11f},
                                                 {0.058f, -0.11f},
                                                 {0.06f, -0.1f},
                                                 {0.03f, -0.09f},
                                                 {0.012f, -0.07f},
                                                 {0.012f, -0.03f},
                                                 {0.03f, -0.015f},
                                                 {0.058f, 0.02f},
                                                 {0.07f, 0.1f},
                                                 {0.064f, 0.102f},
                                                 {0.052f, 0.03f},
                                                 {0.0f, 0.0f}});
        b.AddMesh(LatheMesh(cup, {}, 36, 60), Solid(kGold));
        for (int i = 0; i < 4; ++i) {
            float a = 2 * kPi * float(i) / 4 + 0.4f;
            Vector3 dir(std::cos(a), 0, std::sin(a));
            Vector3 p = dir * 0.064f + Vector3(0, 0.055f, 0);
            // The cup's side widens by 0.012 over a height of 0.08, a slope of 0.15, so its
            // outward normal tips down by that much and the jewels lie flush.
            b.AddPiece(LensPoints(p, glm::normalize(dir - Vector3(0, 0.15f, 0)), 0.01f, 0.01f, 0, 0.007f),
                       NormalHint{},
                       Solid(i % 2 ? Color(0.85f, 0.08f, 0.15f) : Color(0.1f, 0.6f, 0.3f), false));
        }
    } else {
        return {};
    }
    return b.FinishProp(std::string(id));
}

// ---- Gems
// ----------------------------------------------------------------------------------------------------

struct GemCut {
    // GemPoints averages a point with the one after it, wrapping at the end, so the list must walk
    // round the outline in order.
    std::vector<Vector2> girdle;  // outline, counter-clockwise, in the gem's face plane (x right, y up)
    bool brilliant;               // rings turn by half a facet (round cuts); step cuts keep them aligned
    float crown, pavilion;        // heights of the crown (towards the camera) and the pavilion (away from it)
    float table;                  // size of the table relative to the girdle
};

// Starts at the top, so n = 6 gives a hexagon with one corner up and one down.
std::vector<Vector2> Ellipse(float rx, float ry, int n) {
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        float a = kPi / 2 + 2 * kPi * float(i) / float(n);
        pts.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return pts;
}

std::vector<Vector2> Octagon(float hx, float hy, float corner) {
    return {{hx - corner, -hy}, {hx, -hy + corner}, {hx, hy - corner},   {hx - corner, hy},
            {-hx + corner, hy}, {-hx, hy - corner}, {-hx, -hy + corner}, {-hx + corner, -hy}};
}

// Fills cut and color for a known gem id and returns true. On false cut is untouched, but color
// may already have been set, so a caller must use neither.
bool GemCutOf(std::string_view id, GemCut& cut, Color& color) {
    std::string_view family = id.substr(0, id.find('_'));
    bool second = id.size() > 2 && id.substr(id.size() - 2) == "_2";
    if (family == "Ruby")
        color = Color(0.88f, 0.06f, 0.16f, 0.9f);
    else if (family == "Emerald")
        color = Color(0.06f, 0.72f, 0.32f, 0.9f);
    else if (family == "Sapphire")
        color = Color(0.1f, 0.26f, 0.92f, 0.9f);
    else if (family == "Diamond")
        color = Color(0.9f, 0.96f, 1.0f, 0.85f);
    else if (family == "Amethyst")
        color = Color(0.62f, 0.26f, 0.88f, 0.9f);
    else
        return false;
    // Rebuilding the id from its family and number rejects near misses: "Ruby_3" is compared with
    // "Ruby_1", "Ruby_x_2" with "Ruby_2", and a bare "Ruby" with "Ruby_1".
    if (id != std::string(family) + (second ? "_2" : "_1")) return false;
    // The values go in by position: outline, brilliant, crown, pavilion, table. The last three are
    // all floats, so swapping them would still compile.
    if (family == "Ruby") {
        cut = second ? GemCut{{{0, 0.1f},
                               {0.035f, 0.075f},
                               {0.06f, 0.03f},
                               {0.066f, -0.02f},
                               {0.05f, -0.06f},
                               {0.02f, -0.078f},
                               {-0.02f, -0.078f},
                               {-0.05f, -0.06f},
                               {-0.066f, -0.02f},
                               {-0.06f, 0.03f},
                               {-0.035f, 0.075f}},
                              true,
                              0.03f,
                              0.06f,
                              0.55f}                                                   // pear
                     : GemCut{Ellipse(0.09f, 0.07f, 16), true, 0.032f, 0.07f, 0.55f};  // oval
    } else if (family == "Emerald") {
        cut = second ? GemCut{Octagon(0.068f, 0.068f, 0.02f), false, 0.028f, 0.055f, 0.6f}  // square step cut
                     : GemCut{Octagon(0.09f, 0.065f, 0.022f), false, 0.03f, 0.06f, 0.62f};
    } else if (family == "Sapphire") {
        cut = second ? GemCut{{{0, 0.105f},
                               {0.03f, 0.06f},
                               {0.04f, 0},
                               {0.03f, -0.06f},
                               {0, -0.105f},
                               {-0.03f, -0.06f},
                               {-0.04f, 0},
                               {-0.03f, 0.06f}},
                              true,
                              0.026f,
                              0.055f,
                              0.5f}                                                         // marquise
                     : GemCut{Octagon(0.08f, 0.075f, 0.03f), true, 0.032f, 0.065f, 0.55f};  // cushion
    } else if (family == "Diamond") {
        cut = second ? GemCut{Octagon(0.07f, 0.07f, 0.006f), false, 0.026f, 0.07f, 0.6f}  // princess
                     : GemCut{Ellipse(0.085f, 0.085f, 16), true, 0.03f, 0.075f, 0.55f};   // round brilliant
    } else {
        // Reached by Amethyst alone, because the colour chain has already turned away other
        // families. A new family needs a branch in both chains, or it would get this cut.
        cut = second ? GemCut{Ellipse(0.06f, 0.06f, 6), false, 0.09f, 0.04f, 0.25f}
                     // a hexagonal crystal point
                     : GemCut{{{0, 0.09f}, {-0.08f, -0.055f}, {0.08f, -0.055f}},
                              true,
                              0.028f,
                              0.06f,
                              0.5f};  // trillion
    }
    return true;
}

// The corner points of a gem: table, crown ring, girdle (two rings), pavilion ring and culet. The table faces
// -z, towards the camera.
std::vector<Vector3> GemPoints(const GemCut& cut) {
    // The result is five rings and one point, so an outline of 16 points gives 81. BuildGem and
    // BuildGemParts both use it, which is what makes the whole gem and its pieces match.
    std::vector<Vector3> pts;
    const size_t n = cut.girdle.size();
    auto ring = [&](float scale, float z, bool turned) {
        for (size_t i = 0; i < n; ++i) {
            Vector2 p = cut.girdle[i];
            // A turned ring uses the middle of the edge to the next outline point, which is half a
            // facet further round. Such midpoints lie a little inside a curved outline, and the
            // factor 1.02 pushes them out again.
            if (turned) p = 0.5f * (cut.girdle[i] + cut.girdle[(i + 1) % n]) * 1.02f;
            pts.push_back({p.x * scale, p.y * scale, z});
        }
    };
    ring(cut.table, -cut.crown, false);
    ring(0.5f * (1 + cut.table), -cut.crown * 0.55f, cut.brilliant);
    // Two equal rings 0.008 apart give the girdle a thin upright band instead of a sharp edge.
    ring(1.0f, -0.004f, false);
    ring(1.0f, 0.004f, false);
    // A straight side from girdle to tip would have a scale of about 0.42 here for "Ruby_1", so
    // 0.45 bulges slightly and the ring keeps its corners on the hull.
    ring(0.45f, cut.pavilion * 0.6f, cut.brilliant);
    pts.push_back({0, 0, cut.pavilion});
    // Centre the gem on its middle.
    float mid = 0.5f * (cut.pavilion - cut.crown);
    // For "Ruby_1", crown 0.032 and pavilion 0.07 give mid = 0.019, and the depth range from
    // -0.032 to 0.07 becomes -0.051 to 0.051.
    for (auto& p : pts) p.z -= mid;
    return pts;
}

PropModel BuildGem(std::string_view id) {
    GemCut cut;
    Color color;
    // The numbers in cut have no values until GemCutOf succeeds, so this return must come before
    // they are used.
    if (!GemCutOf(id, cut, color)) return {};
    ModelBuilder b(1);
    PieceStyle style = Solid(color, false);
    style.transparent = true;
    b.AddPiece(GemPoints(cut), NormalHint{}, style);
    return b.FinishProp(std::string(id));
}

// Takes the same solid as BuildGem, scatters seed points inside it and has the builder cut it into
// one Voronoi cell per seed. The hull built here serves to test whether a seed lies inside.
ObjectModel BuildGemParts(std::string_view id) {
    GemCut cut;
    Color color;
    if (!GemCutOf(id, cut, color)) return {};
    ModelBuilder b(std::hash<std::string_view>{}(id));
    std::vector<Vector3> solid = GemPoints(cut);
    const engine::ConvexHull hull = engine::BuildConvexHull(solid).hull;
    Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& p : solid) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Twelve seeds spread through the gem: random points inside it, kept apart from each other (the spacing
    // relaxes when the gem is too flat to hold them).
    std::vector<Vector3> seeds;
    // This is the builder's own generator, so the number of draws made here also shifts whatever
    // the builder draws from it later.
    Rng& rng = b.Random();
    // A twelfth of the bounding box's volume is taken as a cube, and half its side is the starting
    // distance. For "Ruby_1" the box is 0.18 by 0.14 by 0.102, the side about 0.06 and the spacing
    // about 0.03.
    float spacing = 0.5f * std::cbrt((hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z) / 12.0f);
    for (int tries = 0; seeds.size() < 12 && tries < 4000; ++tries) {
        // Lowers the spacing by a fifth every 500 tries, from 0.03 to 0.024 and so on. If 4000
        // tries are not enough, the loop ends with fewer than twelve seeds and the gem has fewer
        // pieces.
        if (tries % 500 == 499) spacing *= 0.8f;
        Vector3 s = rng.InBox(lo, hi);
        bool ok = true;
        // A seed must be at least 0.003 behind every face plane, which keeps it off the surface as
        // well as inside. The loop stops at the first plane that fails.
        for (size_t f = 0; f < hull.planes.size() && ok; ++f)
            ok = glm::dot(hull.planes[f].normal, s) - hull.planes[f].distance < -0.003f;
        for (const auto& other : seeds) ok = ok && glm::length(other - s) > spacing;
        if (ok) seeds.push_back(s);
    }
    PieceStyle style = Solid(color, false);
    style.transparent = true;
    style.gap = 0.001f;
    // A Voronoi cell contains its own seed, and the seeds are inside the gem, so no cell misses
    // the solid.
    b.AddVoronoi(solid, seeds, style);
    return b.FinishObject(std::string(id) + "_Parts", "hit_glass_1", {0, 0, 0}, {0, 0, 0}, Color(1, 1, 1), 0);
}

// ---- The bomb, the ground, the shard ----------------------------------------------------------------------

PropModel BuildBomb() {
    ModelBuilder b(0xB0B);
    const Vector3 centre(0, -0.02f, 0);
    // The ball's top is at y = 0.055. At the cap's radius of 0.028 its surface is at about 0.05,
    // where the cap begins, so the cap's lower edge rests on the ball.
    b.AddPiece(EllipsoidPoints(centre, Vector3(0.075f), 28, 18), FromCentre(centre),
               Solid(Color(0.1f, 0.1f, 0.12f)));
    Vector3 c0(0, 0.05f, 0), c1(0, 0.082f, 0);
    b.AddPiece(Cylinder(c0, c1, 0.028f, 16), AwayFromAxis(c0, c1), Solid(Color(0.35f, 0.35f, 0.38f)));
    // The fuse starts at the centre of the cap's top, and the spark is placed on its last point,
    // so both follow when the cap or the curve changes.
    std::vector<Vector3> fuse = Bezier({c1, {0, 0.1f, 0}, {0.015f, 0.112f, 0}, {0.035f, 0.115f, 0}}, 10);
    b.AddMesh(TubeMesh(fuse, {0.006f}, 8, false), Solid(Color(0.82f, 0.72f, 0.5f)));
    b.AddPiece(EllipsoidPoints(fuse.back(), Vector3(0.012f), 10, 6), FromCentre(fuse.back()),
               Solid(Color(1.0f, 0.62f, 0.12f)));
    return b.FinishProp("Bomb");
}

PropModel BuildGround() {
    const float radius = 3.0f, thick = 0.04f, round = 0.02f;
    // Profile from the centre of the bottom out, round the rim and back in along the top.
    std::vector<Vector2> pts, nrm;
    // Positions and normals are filled in step, so entry i of one belongs to entry i of the other,
    // and the three loops must run in this order to give one continuous outline.
    for (int i = 0; i <= 8; ++i) {
        pts.push_back({(radius - round) * float(i) / 8, -thick});
        nrm.push_back({0, -1});
    }
    // The rim is a half circle of radius 0.02 about y = -0.02, reaching radius 3 at its widest.
    // Steps 0 and 8 are left out because they would repeat the last bottom point and the first top
    // point. The thickness has to stay twice the rounding for the ends to meet.
    for (int i = 1; i < 8; ++i) {
        float a = -kPi / 2 + kPi * float(i) / 8;
        pts.push_back({radius - round + round * std::cos(a), -thick / 2 + round * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    for (int i = 8; i >= 0; --i) {
        pts.push_back({(radius - round) * float(i) / 8, 0});
        nrm.push_back({0, 1});
    }
    MeshData mesh = LatheMesh(pts, nrm, {}, 72);
    // Adds one uv per position, in the same order. x = -3 maps to 0, 0 to 0.5 and 3 to 1; height
    // is ignored, so top and bottom share the mapping.
    for (const auto& p : mesh.positions)
        mesh.uvs.push_back({p.x / (2 * radius) + 0.5f, p.z / (2 * radius) + 0.5f});
    // No ModelBuilder is involved here, so the id and the bounds are filled in by hand, the bounds
    // after the part is in the list.
    PropModel m;
    m.id = "Ground";
    PieceModel part;
    part.mesh = std::move(mesh);
    m.parts.push_back(std::move(part));
    PieceBounds(m.parts, m.boundsMin, m.boundsMax);
    return m;
}

// Six uneven points, none more than 0.016 from the origin, give an irregular splinter.
PropModel BuildHitShard() {
    ModelBuilder b(0x5A4D);
    b.AddPiece({{0.016f, 0, 0},
                {-0.014f, 0.003f, 0.002f},
                {0.002f, 0.008f, -0.004f},
                {-0.002f, -0.007f, 0.005f},
                {0.004f, 0.002f, 0.011f},
                {-0.005f, -0.002f, -0.01f}},
               NormalHint{}, Solid(Color(1, 1, 1), false));
    return b.FinishProp("HitShard");
}

// The shared lookup behind the registries that take an id: find the model, or build it, store it
// and return it. The map holds pointers, so a returned reference stays good while more models are
// added.
template <class Model>
const Model& Cached(std::map<std::string, std::unique_ptr<Model>, std::less<>>& cache, std::string_view id,
                    Model (*build)(std::string_view), const char* kind) {
    auto it = cache.find(id);
    if (it != cache.end()) return *it->second;
    auto model = std::make_unique<Model>(build(id));
    // An empty id is the builders' sign for an unknown name, so a builder must set an id on
    // success. Filling in the requested one makes the empty model an ordinary entry that the next
    // call finds.
    if (model->id.empty()) {
        engine::Log::Error("no {} model \"{}\"", kind, id);
        model->id = std::string(id);
    }
    // The key is the id asked for, which can differ from the model's own: gem parts are stored
    // under "Ruby_1" but carry "Ruby_1_Parts".
    return *cache.emplace(std::string(id), std::move(model)).first->second;
}

}  // namespace

const PropModel& GetHammerModel(std::string_view id) {
    // The hammer, treasure and gem maps have the same type but must stay separate, since a shared
    // one would return a model cached by another registry for the same id.
    static std::map<std::string, std::unique_ptr<PropModel>, std::less<>> cache;
    return Cached(cache, id, BuildHammer, "hammer");
}

std::vector<std::string> HammerModelIds() {
    // Kept by hand in step with the branches of BuildHammer; a name listed here without a branch
    // there would give an empty model.
    return {"WoodenMallet", "IronHammer", "StoneHammer", "GoldenHammer", "CrystalHammer"};
}

const PropModel& GetTreasureModel(std::string_view id) {
    static std::map<std::string, std::unique_ptr<PropModel>, std::less<>> cache;
    return Cached(cache, id, BuildTreasure, "treasure");
}

std::vector<std::string> TreasureModelIds() {
    // These names must match the branches of BuildTreasure.
    return {"GoldCoin", "Crown", "Ring", "Key", "Medal", "PocketWatch", "Necklace", "Goblet"};
}

const PropModel& GetGemModel(std::string_view id) {
    static std::map<std::string, std::unique_ptr<PropModel>, std::less<>> cache;
    return Cached(cache, id, BuildGem, "gem");
}

const ObjectModel& GetGemPartsModel(std::string_view id) {
    static std::map<std::string, std::unique_ptr<ObjectModel>, std::less<>> cache;
    return Cached(cache, id, BuildGemParts, "gem parts");
}

std::vector<std::string> GemModelIds() {
    // Two cuts for each of the five families that GemCutOf accepts; the same ids serve
    // GetGemPartsModel.
    return {"Ruby_1",     "Ruby_2",    "Emerald_1", "Emerald_2",  "Sapphire_1",
            "Sapphire_2", "Diamond_1", "Diamond_2", "Amethyst_1", "Amethyst_2"};
}

const PropModel& GetBombModel() {
    static const PropModel model = BuildBomb();
    return model;
}

const PropModel& GetGroundModel() {
    static const PropModel model = BuildGround();
    return model;
}

const PropModel& GetHitShardModel() {
    static const PropModel model = BuildHitShard();
    return model;
}

}  // namespace brittle
