// Glass objects: the Christmas-tree bauble, the perfume flask and the lantern. Thin glass shatters into
// curved shards (bauble, flask) or flat ones (the lantern's panes); metal parts break into a few pieces.

#include <cmath>
#include <numbers>

#include "content/models/ObjectRecipes.h"

namespace brittle {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using namespace recipe;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Returns n + 1 points, the last landing on the first again, which is the form a closed tube path
// takes here: 16 segments give 17 points. It is a true circle while a and b are perpendicular unit
// vectors.
std::vector<Vector3> Circle(Vector3 centre, float radius, Vector3 a, Vector3 b, int n) {
    std::vector<Vector3> path;
    for (int i = 0; i <= n; ++i) {
        // The quarter-turn start puts the first point at centre - radius * b, so b decides where
        // the loop begins and ends.
        float t = -0.5f * kPi + 2 * kPi * float(i) / float(n);
        path.push_back(centre + radius * (std::cos(t) * a + std::sin(t) * b));
    }
    return path;
}
}  // namespace

ObjectModel BuildChristmasTreeToy() {
    ModelBuilder b(0xBA0B);
    const float r = 0.35f, cy = 0.35f, neck = 0.065f;
    // Angle from the top of the ball at which its radius has shrunk to neck: asin(0.065 / 0.35) is
    // about 0.187 radians, or 10.7 degrees.
    const float open = std::asin(neck / r);
    // The square root is the height of the glass rim above the ball's centre, about 0.344. The
    // extra 0.0015 leaves a sliver of air, so the cap starts near 0.695 without cutting into the
    // glass.
    const float capBottom = cy + std::sqrt(r * r - neck * neck) + 0.0015f, capTop = 0.768f;
    // The glass ball, open under its cap.
    {
        std::vector<Vector2> arc;
        for (int i = 0; i <= 20; ++i) {
            // The angle runs from the bottom pole to the rim. Step 0 gives (0, 0), so the ball
            // rests on the ground plane, and step 20 gives a radius of exactly neck, since sin(pi
            // - open) equals sin(open).
            float a = (kPi - open) * float(i) / 20;
            arc.push_back({r * std::sin(a), cy - r * std::cos(a)});
        }
        ShellDesc shell;
        shell.surface = Revolution(LatheProfile::Smooth(arc), 0.014f);
        shell.rows = {0, 0.1f, 0.22f, 0.35f, 0.48f, 0.61f, 0.74f, 0.87f, 1};
        // Only the bottom row has a fixed count. AddShell works out the others from pieceWidth:
        // near the widest part the ring is about 2.2 long, and 2.2 / 0.15 rounds to 15 shards.
        shell.columns = {4};
        shell.pieceWidth = 0.15f;
        PieceStyle glass;
        glass.color = Color(0.86f, 0.07f, 0.12f, 0.88f);
        glass.transparent = true;
        glass.shade = 0.05f;
        b.AddShell(shell, glass);
    }
    // The gold cap with its ridges and the wire hook.
    {
        // The skirt radius of 0.075 is wider than the 0.065 opening, so the cap covers the hole.
        // The last point lies on the axis and closes the lid.
        LatheProfile cap = LatheProfile::Polyline(
            {{0.075f, capBottom}, {0.075f, capTop - 0.016f}, {0.06f, capTop}, {0, capTop + 0.002f}});
        // Used both for the fluting and as a row boundary below, so change them together. It sits
        // 0.002 under the bend at capTop - 0.016, which leaves the bevel and the lid to the upper
        // row.
        float ridgeEnd = cap.AtHeight(capTop - 0.018f);
        ShellDesc shell;
        shell.surface = Revolution(cap, 0.012f, {}, FluteFactor(12, 0.07f, 0, ridgeEnd));
        shell.rows = {0, ridgeEnd, 1};
        shell.columns = {6, 1};
        shell.alignColumns = true;
        PieceStyle gold;
        gold.color = Color(0.95f, 0.76f, 0.3f);
        // Keeps the cap and the hook, which shares this style, from being picked as chain parts in
        // FinishObject.
        gold.chainable = false;
        gold.gap = 0.0015f;
        b.AddShell(shell, gold);
        // The wire's lowest point clears the lid by 0.036 - 0.03 - 0.0055 = 0.0005, so changing
        // the loop or wire radius means moving the centre too.
        std::vector<Vector3> hook = Circle({0, capTop + 0.002f + 0.036f, 0}, 0.03f, {0, 1, 0}, {1, 0, 0}, 16);
        AddTube(b, hook, std::vector<float>(hook.size(), 0.0055f), 4, gold);
    }
    return b.FinishObject("ChristmasTreeToy", "hit_glass_1", {0, cy, 0}, {0, cy - 0.02f, 0},
                          Color(1, 0.85f, 0.5f));
}

ObjectModel BuildFlacon() {
    ModelBuilder b(0xF1AC);
    Frame flat;
    // Squashing z turns the round section into an oval: the widest radius, 0.28, becomes about
    // 0.17 from front to back.
    flat.scale = {1, 1, 0.62f};
    LatheProfile body = LatheProfile::Smooth({{0, 0},
                                              {0.2f, 0},
                                              {0.262f, 0.035f},
                                              {0.28f, 0.15f},
                                              {0.27f, 0.3f},
                                              {0.22f, 0.42f},
                                              {0.12f, 0.5f},
                                              {0.062f, 0.545f},
                                              {0.056f, 0.6f},
                                              {0.07f, 0.612f},
                                              {0.068f, 0.625f}});
    PieceStyle glass;
    glass.color = Color(0.9f, 0.62f, 0.86f, 0.82f);
    glass.transparent = true;
    glass.shade = 0.05f;
    {
        ShellDesc shell;
        shell.surface = Revolution(body, 0.014f, flat);
        // The whole base disc lies at height 0, so that height does not name one place on the
        // profile. The first boundary is therefore taken just above it, at 0.005, and the base
        // becomes a row of its own. The heights must keep rising.
        shell.rows = {0,
                      body.AtHeight(0.005f),
                      body.AtHeight(0.1f),
                      body.AtHeight(0.2f),
                      body.AtHeight(0.3f),
                      body.AtHeight(0.4f),
                      body.AtHeight(0.48f),
                      body.AtHeight(0.545f),
                      1};
        // One entry per row: four pieces for the base, six for the neck, and 0 where AddShell
        // should derive the count from pieceWidth.
        shell.columns = {4, 0, 0, 0, 0, 0, 0, 6};
        shell.pieceWidth = 0.13f;
        b.AddShell(shell, glass);
    }
    // The faceted stopper resting on the lip, cut in four.
    {
        std::vector<Vector3> pts;
        const int sides = 8;
        struct Ring {
            float r, y, turn;
        };
        // Rings with turn 0.5 are rotated by half a side, 22.5 degrees, so their corners fall
        // between those of the plain rings and the hull gets slanted facets. The lowest ring
        // starts 0.002 above the lip at 0.625, and the last has radius 0, so its eight points meet
        // in the tip.
        for (Ring ring : {Ring{0.04f, 0.627f, 0}, Ring{0.075f, 0.66f, 0.5f}, Ring{0.1f, 0.71f, 0},
                          Ring{0.085f, 0.765f, 0.5f}, Ring{0.045f, 0.805f, 0}, Ring{0.0f, 0.818f, 0}})
            for (int i = 0; i < sides; ++i) {
                float a = 2 * kPi * (float(i) + ring.turn) / float(sides);
                pts.push_back({ring.r * std::cos(a), ring.y, ring.r * 0.7f * std::sin(a)});
            }
        PieceStyle stopper;
        stopper.color = Color(0.72f, 0.32f, 0.78f, 0.88f);
        stopper.transparent = true;
        // Without smoothing each face keeps its own normal, which is what makes the facets
        // visible.
        stopper.smooth = false;
        b.AddVoronoi(
            pts,
            {{0.04f, 0.68f, 0.02f}, {-0.04f, 0.69f, -0.02f}, {0.02f, 0.77f, -0.02f}, {-0.03f, 0.76f, 0.02f}},
            stopper);
    }
    return b.FinishObject("Flacon", "hit_glass_1", {0, 0.25f, 0}, {0, 0.22f, 0}, Color(1, 0.8f, 1));
}

ObjectModel BuildLantern() {
    ModelBuilder b(0x1A47);
    // Taken by reference, so the seeds drawn below and the builder's own draws share one sequence.
    // Adding or moving a random call changes the pieces that come after it.
    Rng& rng = b.Random();
    PieceStyle metal;
    metal.color = Color(0.2f, 0.24f, 0.22f);
    metal.smooth = false;
    metal.shade = 0.03f;
    PieceStyle glass;
    glass.color = Color(1.0f, 0.9f, 0.58f, 0.6f);
    glass.transparent = true;
    glass.smooth = false;
    glass.gap = 0.002f;
    const float hw = 0.25f, baseTop = 0.06f, post0 = 0.19f, post1 = 0.22f, paneTop = 0.66f, frameTop = 0.7f;

    b.AddVoronoi(BoxPoints({-hw, 0, -hw}, {hw, baseTop, hw}),
                 GridSeeds(rng, {-hw, 0, -hw}, {hw, baseTop, hw}, 2, 1, 2), metal);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The choice by sign keeps lo below hi on both sides: x runs from 0.19 to 0.22 on the
            // right and from -0.22 to -0.19 on the left.
            Vector3 lo(sx > 0 ? post0 : -post1, baseTop, sz > 0 ? post0 : -post1);
            Vector3 hi(sx > 0 ? post1 : -post0, paneTop, sz > 0 ? post1 : -post0);
            // The cut falls midway between the two seeds, at y = 0.375, giving post halves of
            // 0.315 and 0.285.
            b.AddVoronoi(BoxPoints(lo, hi),
                         {{0.5f * (lo.x + hi.x), 0.25f, 0.5f * (lo.z + hi.z)},
                          {0.5f * (lo.x + hi.x), 0.5f, 0.5f * (lo.z + hi.z)}},
                         metal);
        }
    // Four panes of glass between the posts, each shattering into shards.
    for (int side = 0; side < 4; ++side) {
        Vector3 lo, hi;
        // The pane is 0.01 thick and lies within the depth of the posts. For the opposite side
        // both values are negated and swapped, so lo.z = 0.198 stays below hi.z = 0.208.
        const float p0 = -0.208f, p1 = -0.198f;
        // clang-format off
        switch (side) {
            case 0: lo = {-post0, baseTop, p0}; hi = {post0, paneTop, p1}; break;
            case 1: lo = {-post0, baseTop, -p1}; hi = {post0, paneTop, -p0}; break;
            case 2: lo = {p0, baseTop, -post0}; hi = {p1, paneTop, post0}; break;
            default: lo = {-p1, baseTop, -post0}; hi = {-p0, paneTop, post0}; break;
        }
        // clang-format on
        // Three by three shards across the pane, whichever way it faces.
        std::vector<Vector3> seeds =
            side < 2 ? GridSeeds(rng, lo, hi, 3, 3, 1, 0.4f) : GridSeeds(rng, lo, hi, 1, 3, 3, 0.4f);
        b.AddVoronoi(BoxPoints(lo, hi), seeds, glass);
    }
    // The frame over the panes and the roof with its cap and ring.
    const float in = 0.18f, out = 0.24f;
    metal.chainable = true;
    // The front and back bars span the full width, while the side bars stop at the inner edge, so
    // the corners do not overlap. The empty hint leaves the faces flat.
    b.AddPiece(BoxPoints({-out, paneTop, -out}, {out, frameTop, -in}), NormalHint{}, metal);
    b.AddPiece(BoxPoints({-out, paneTop, in}, {out, frameTop, out}), NormalHint{}, metal);
    b.AddPiece(BoxPoints({-out, paneTop, -in}, {-in, frameTop, in}), NormalHint{}, metal);
    b.AddPiece(BoxPoints({in, paneTop, -in}, {out, frameTop, in}), NormalHint{}, metal);
    {
        const float eave = 0.265f, top = 0.03f, roofTop = 0.85f;
        // The wide eave slab and the small top square are put in one point set. Their convex hull
        // supplies the sloping sides in between.
        std::vector<Vector3> roof = BoxPoints({-eave, frameTop, -eave}, {eave, frameTop + 0.012f, eave});
        for (Vector3 p : BoxPoints({-top, roofTop, -top}, {top, roofTop, top})) roof.push_back(p);
        float y = 0.5f * (frameTop + roofTop);
        // Seeds at equal distances on the x and z axes are separated by the planes x = z and x =
        // -z, so the roof splits along its four corner ridges.
        b.AddVoronoi(roof, {{0.13f, y, 0}, {-0.13f, y, 0}, {0, y, 0.13f}, {0, y, -0.13f}}, metal);
        PieceStyle cap = metal;
        cap.smooth = true;
        cap.chainable = false;
        LatheProfile knob = LatheProfile::Smooth({{0, roofTop},
                                                  {0.036f, roofTop},
                                                  {0.04f, roofTop + 0.02f},
                                                  {0.03f, roofTop + 0.038f},
                                                  {0, roofTop + 0.042f}});
        // Normals point away from a spot just inside the knob, which shades it like a ball. At the
        // lower rim the hint is about (0.92, -0.38), too far from straight down for the 0.76 limit
        // in HullMesh, so the underside stays flat there.
        b.AddPiece(
            LathePoints(knob, {}, 16, 10),
            [roofTop](Vector3 p) { return glm::normalize(p - Vector3(0, roofTop + 0.015f, 0)); }, cap);
        // The ring's lowest point is 0.05 - 0.044 - 0.0075 = -0.0015 from the knob's top, a slight
        // overlap that makes it look attached.
        std::vector<Vector3> ring =
            Circle({0, roofTop + 0.042f + 0.05f, 0}, 0.044f, {0, 1, 0}, {1, 0, 0}, 16);
        AddTube(b, ring, std::vector<float>(ring.size(), 0.0075f), 4, cap);
    }
    return b.FinishObject("Lantern", "hit_glass_1", {0, 0.34f, 0}, {0, 0.3f, 0}, Color(1, 0.9f, 0.55f));
}

}  // namespace brittle
