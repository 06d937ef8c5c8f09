// Ceramic objects: the piggy bank, the vase, the amphora and the teapot. Each is a fired-clay shell of
// revolution that cracks into curved shards, with its small parts (legs, handles, spout, lid) as pieces of
// their own.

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

// Control points of a circular arc in the profile plane, from angle a0 to a1 (0 = bottom of the axis).
// Row boundaries of a shell of revolution at the given heights of its profile (which must rise).
std::vector<float> RowsAt(const LatheProfile& p, std::initializer_list<float> heights) {
    // The ends 0 and 1 are added here, so callers list only the inner heights, in rising order.
    // The vase's eight heights give ten boundaries, hence nine rows.
    std::vector<float> rows{0};
    for (float y : heights) rows.push_back(p.AtHeight(y));
    rows.push_back(1);
    return rows;
}

// Returns n + 1 points with both ends included; n must be at least 1 because the angle step
// divides by it. Angle 0 gives (0, -1) from the centre and pi gives (0, 1), so a rising angle
// climbs the profile.
std::vector<Vector2> Arc(Vector2 centre, float radius, float a0, float a1, int n) {
    std::vector<Vector2> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back(centre + radius * Vector2(std::sin(a), -std::cos(a)));
    }
    return pts;
}
}  // namespace

// The pig faces -z and stands on y = 0. The snout, legs, ears, eyes and slot are placed from the
// body ellipsoid, but the tail's path and the points given to FinishObject are plain coordinates
// and must be moved by hand if the body changes.
ObjectModel BuildPiggyBank() {
    ModelBuilder b(0x5167);
    const Color pink(0.97f, 0.62f, 0.70f);
    const EllipsoidSurface body{{0, 0.45f, 0}, {0.32f, 0.32f, 0.39f}};
    // Lower parts of the body are a little darker, which reads as roundness under a single light.
    DetailColor shadeBelow = [](Vector3 p) {
        float k = 0.82f + 0.18f * Smooth(0.12f, 0.5f, p.y);
        return Color(k, k, k);
    };

    // The body: an ellipsoid lying along z, open at the front where the snout covers it.
    {
        // The snout has to cover this hole. On the unit arc its edge has radius sin(0.33) = 0.324,
        // which the body's scale turns into 0.104, just inside the snout's 0.108. It lies
        // cos(0.33) * 0.39 = 0.369 in front of the centre, and the snout's back is at 0.373.
        const float open = 0.33f;  // angle of the front opening, seen from the body's centre
        Frame f;
        f.origin = body.centre;
        // The columns send the profile's axis (local y) to -z, so the end of the arc that is cut
        // short becomes the front. Local z becomes world y, which is why the scale below lists the
        // radii as x, z, y.
        f.axes = glm::mat3(Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        f.scale = {body.radii.x, body.radii.z, body.radii.y};
        ShellDesc shell;
        shell.surface = Revolution(LatheProfile::Smooth(Arc({0, 0}, 1, 0, kPi - open, 18)), 0.026f, f);
        shell.rows = {0, 0.11f, 0.24f, 0.37f, 0.5f, 0.63f, 0.76f, 0.88f, 1};
        // One entry for each of the eight rows between the nine boundaries above, from the closed
        // rear end to the ring round the snout opening. Adding or removing a row means changing
        // both lists.
        shell.columns = {3, 0, 0, 0, 0, 0, 0, 8};
        shell.pieceWidth = 0.14f;
        PieceStyle style;
        style.color = pink;
        style.detail = shadeBelow;
        b.AddShell(shell, style);
    }

    // The snout: a short round cylinder covering the front opening, with two nostrils.
    {
        // Depths are measured from the body's centre, not from the origin; the front face is at
        // the more negative z.
        const float zBack = -0.373f, zFront = -0.455f, r = 0.108f;
        std::vector<Vector3> pts;
        for (int i = 0; i < 24; ++i) {
            float a = 2 * kPi * float(i) / 24;
            Vector3 ring(std::cos(a), std::sin(a), 0);
            // Each of the 24 steps adds a back point, a side point that stops 0.012 short of the
            // front, and a front point drawn in by 0.012. The last two form a bevel round the
            // front edge.
            pts.push_back(body.centre + Vector3(0, 0, zBack) + r * ring);
            pts.push_back(body.centre + Vector3(0, 0, zFront + 0.012f) + r * ring);
            pts.push_back(body.centre + Vector3(0, 0, zFront) + (r - 0.012f) * ring);
        }
        // Blends from sideways normals to forward ones over the last 0.02 of depth, so the rim
        // shades as round. Smooth gets its edges in falling order because the front has the
        // smaller z: front is 0 at -0.435 and 1 at -0.455.
        NormalHint roundEdge = [c = body.centre, zFront](Vector3 p) {
            Vector3 q = p - c;
            Vector3 radial = glm::normalize(Vector3(q.x, q.y, 0));
            float front = Smooth(zFront + 0.02f, zFront, q.z);
            return glm::normalize(radial * (1 - front) + Vector3(0, 0, -1) * (front + 0.05f));
        };
        PieceStyle style;
        style.color = Color(0.95f, 0.52f, 0.62f);
        b.AddPiece(pts, roundEdge, style);
        PieceStyle nostril;
        nostril.color = Color(0.62f, 0.25f, 0.33f);
        nostril.chainable = false;
        nostril.gap = 0;
        // Both nostrils are centred on the plane of the front face, so they follow when zFront is
        // changed.
        for (float x : {-0.035f, 0.035f})
            b.AddPiece(
                LensPoints(body.centre + Vector3(x, 0, zFront), {0, 0, -1}, 0.016f, 0.026f, 0.0008f, 0.004f),
                NormalHint{}, nostril);
    }

    // Four legs, their tops following the belly.
    {
        PieceStyle style;
        style.color = pink;
        style.detail = shadeBelow;
        for (float x : {-0.14f, 0.14f})
            for (float z : {-0.15f, 0.15f}) {
                std::vector<Vector3> pts;
                // hints runs parallel to pts: each point pushed needs its normal pushed right
                // after it, or all later normals shift to the wrong points.
                std::vector<Vector3> hints;
                const float r = 0.068f;
                for (int i = 0; i < 20; ++i) {
                    float a = 2 * kPi * float(i) / 20;
                    Vector3 radial(std::cos(a), 0, std::sin(a));
                    Vector3 foot = Vector3(x, 0, z) + radial * r;
                    // The point of the belly straight above this point of the rim.
                    float dx = foot.x / body.radii.x, dz = foot.z / body.radii.z;
                    // Solves the ellipsoid for its lower y at this x and z. For the rim point
                    // (0.208, 0.15) the root is about 0.655, so the belly is at 0.45 - 0.32 *
                    // 0.655 = 0.24. The max guards the root if a leg is moved past the body's
                    // outline; with the present numbers the squares add up to less than 0.62.
                    float below =
                        body.centre.y - body.radii.y * std::sqrt(std::max(0.0f, 1 - dx * dx - dz * dz));
                    // Ends 0.004 under the belly, so the leg's top follows the curve without
                    // cutting into the shell.
                    pts.push_back(Vector3(foot.x, below - 0.004f, foot.z));
                    hints.push_back(radial);
                    pts.push_back(foot + Vector3(0, 0.012f, 0));
                    hints.push_back(radial);
                    // The sole is a ring 0.012 narrower than the leg at y = 0, while the side
                    // stops at y = 0.012, which bevels the foot. Only the sole's normals point
                    // down.
                    pts.push_back(Vector3(x, 0, z) + radial * (r - 0.012f));
                    hints.push_back({0, -1, 0});
                }
                b.AddPiece(pts, hints, style);
            }
    }

    // Ears: small rounded triangles leaning forward on top of the head.
    {
        PieceStyle style;
        style.color = Color(0.94f, 0.55f, 0.64f);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 s = body.Point({side * 0.45f, 0.9f, -0.42f});
            Vector3 n = body.Normal(s);
            // across and fwd span the plane touching the body at s. The cross product needs a
            // normal that is not parallel to z, which holds for a point this near the top.
            Vector3 across = glm::normalize(glm::cross(n, Vector3(0, 0, 1)));
            Vector3 fwd = glm::normalize(glm::cross(across, n));
            // The product above works out as z - n * n.z, which points to the back; the flip makes
            // the ear lean towards the face.
            if (fwd.z > 0) fwd = -fwd;
            std::vector<Vector3> pts;
            for (int i = 0; i < 12; ++i) {
                float a = 2 * kPi * float(i) / 12;
                // The base is an ellipse 0.06 by 0.025 in that plane, lifted 0.002 off the body.
                pts.push_back(s + n * 0.002f + across * (0.06f * std::cos(a)) + fwd * (0.025f * std::sin(a)));
            }
            Vector3 tip = s + n * 0.085f + Vector3(0, 0.035f, 0) + fwd * 0.04f;
            pts.push_back(tip);
            // Two more points beside the tip, slightly lower, make it a short blunt edge instead
            // of a spike.
            pts.push_back(tip + across * 0.012f - n * 0.01f);
            pts.push_back(tip - across * 0.012f - n * 0.01f);
            b.AddPiece(pts, NormalHint{}, style);
        }
    }

    // Eyes, the coin slot and a little tail: small inlays that are not chain pieces.
    {
        PieceStyle dark;
        dark.color = Color(0.12f, 0.08f, 0.1f);
        dark.chainable = false;
        dark.gap = 0;
        for (float side : {-1.0f, 1.0f}) {
            Vector3 s = body.Point({side * 0.4f, 0.42f, -0.82f});
            b.AddPiece(LensPoints(s, body.Normal(s), 0.019f, 0.024f, 0.0012f, 0.005f), NormalHint{}, dark);
        }
        std::vector<Vector3> slot;
        // Nine stations from z = -0.07 to 0.08 follow the ridge of the back. Each adds four
        // points, two on either side, from 0.003 under the surface to 0.0015 above it, so the slot
        // is bedded in the shell and still shows.
        for (int i = 0; i <= 8; ++i) {
            float z = -0.07f + 0.15f * float(i) / 8;
            Vector3 s(
                0, body.centre.y + body.radii.y * std::sqrt(1 - (z / body.radii.z) * (z / body.radii.z)), z);
            Vector3 n = body.Normal(s);
            for (float x : {-0.008f, 0.008f}) {
                slot.push_back(s + Vector3(x, 0, 0) - n * 0.003f);
                slot.push_back(s + Vector3(x, 0, 0) + n * 0.0015f);
            }
        }
        b.AddPiece(slot, NormalHint{}, dark);

        PieceStyle tail;
        tail.color = pink;
        tail.chainable = false;
        // The path starts inside the shell's wall: at y = 0.5 the outer surface reaches z = 0.385
        // and the first point is at 0.372, so the tail has no gap at its root. The five radii go
        // one to a path point and must be changed along with the step count 4.
        std::vector<Vector3> path = Bezier({{0, 0.5f, 0.372f}, {0, 0.52f, 0.43f}, {0, 0.6f, 0.44f}}, 4);
        AddTube(b, path, {0.018f, 0.016f, 0.014f, 0.012f, 0.01f}, 2, tail);
    }

    return b.FinishObject("PiggyBank", "hit_ceramic_1", {0, 0.45f, 0.02f}, {0, 0.43f, 0.0f},
                          Color(1, 0.85f, 0.9f));
}

ObjectModel BuildVase() {
    ModelBuilder b(0x7A5E);
    // Blue-and-white porcelain: a cream glaze with painted cobalt bands.
    const Color cream(0.96f, 0.95f, 0.91f);
    const Color cobalt(0.16f, 0.3f, 0.72f);
    // Points are (radius, height), from the axis at the base up to the lip. Heights may stay level
    // but not fall, since RowsAt looks rows up by height. The profile ends at radius 0.18 rather
    // than on the axis, which leaves the mouth open.
    LatheProfile outer = LatheProfile::Smooth({{0, 0},
                                               {0.11f, 0},
                                               {0.125f, 0.015f},
                                               {0.12f, 0.05f},
                                               {0.19f, 0.15f},
                                               {0.265f, 0.3f},
                                               {0.28f, 0.42f},
                                               {0.245f, 0.57f},
                                               {0.16f, 0.71f},
                                               {0.115f, 0.81f},
                                               {0.12f, 0.9f},
                                               {0.16f, 0.975f},
                                               {0.18f, 1.0f}});
    DetailColor paint = [cobalt](Vector3 p) {
        float y = p.y;
        float a = std::atan2(p.z, p.x);
        // Gives 1 between lo and hi with soft edges that reach 0.01 outside the range, and 0
        // beyond them.
        auto band = [&](float lo, float hi) {
            return Smooth(lo - 0.01f, lo + 0.004f, y) * (1 - Smooth(hi - 0.004f, hi + 0.01f, y));
        };
        // A wide belly band with a wave of cream through it, thin lines at the foot and the neck, a blue lip.
        float wave = 0.42f + 0.035f * std::sin(8 * a);
        // The cream wave is cut out of the belly band. At y = 0.4 and angle 0 the stripe runs from
        // 0.395 to 0.445, so the point is cream; where the sine is 1 the stripe starts at 0.43 and
        // the same height is cobalt. The factor 8 must stay whole, or the wave would break where
        // atan2 jumps from pi to -pi.
        float belly = band(0.3f, 0.54f) * (1 - band(wave - 0.025f, wave + 0.025f));
        // Taking the maximum keeps k within 1 where bands touch. The lip's band runs to 1.01, past
        // the top at 1, so its fade never shows on the rim.
        float k =
            std::max({belly, band(0.07f, 0.1f), band(0.6f, 0.62f), band(0.76f, 0.8f), band(0.955f, 1.01f)});
        // The detail multiplies the cream base, so the cobalt is divided by the cream's channels
        // first: 0.16 / 0.96 * 0.96 gives 0.16 again. If cream changes, these three divisors must
        // change too.
        return Mix(Color(1, 1, 1), Color(cobalt.r / 0.96f, cobalt.g / 0.95f, cobalt.b / 0.91f), k);
    };
    ShellDesc shell;
    shell.surface = Revolution(outer, 0.024f);
    // The first height is just above the flat foot, so the whole underside belongs to the first
    // row; a height cannot split it, as all of it lies at 0.
    shell.rows = RowsAt(outer, {0.012f, 0.13f, 0.26f, 0.39f, 0.52f, 0.64f, 0.76f, 0.88f});
    shell.pieceWidth = 0.16f;
    shell.step = 0.015f;
    PieceStyle style;
    style.color = cream;
    style.shade = 0.02f;
    style.detail = paint;
    b.AddShell(shell, style);
    return b.FinishObject("Vase", "hit_ceramic_1", {0, 0.38f, 0}, {0, 0.34f, 0}, Color(0.75f, 0.85f, 1));
}

// The handles take their end points from the same profile as the shell, so a change of outline
// carries them along, while their middle control points stay fixed.
ObjectModel BuildAmphora() {
    ModelBuilder b(0xA3F0);
    const Color clay(0.82f, 0.46f, 0.26f);
    LatheProfile outer = LatheProfile::Smooth({{0, 0},
                                               {0.1f, 0},
                                               {0.11f, 0.02f},
                                               {0.075f, 0.065f},
                                               {0.11f, 0.13f},
                                               {0.2f, 0.29f},
                                               {0.255f, 0.46f},
                                               {0.245f, 0.6f},
                                               {0.18f, 0.72f},
                                               {0.105f, 0.8f},
                                               {0.09f, 0.89f},
                                               {0.105f, 0.965f},
                                               {0.13f, 1.0f}});
    // Black-figure style: a black belly band framed by thin lines, a black neck and foot.
    DetailColor paint = [](Vector3 p) {
        float y = p.y;
        float a = std::atan2(p.z, p.x);
        auto band = [&](float lo, float hi) {
            return Smooth(lo - 0.01f, lo + 0.004f, y) * (1 - Smooth(hi - 0.004f, hi + 0.01f, y));
        };
        // The lower edge of the shoulder band moves between 0.66 and 0.69. The absolute sine has
        // twelve humps a turn with sharp minima between them, which makes twelve dark points
        // hanging down.
        float teeth = 0.66f + 0.03f * std::abs(std::sin(6 * a));
        // The last band starts below 0, so the foot is fully dark right down to its base.
        float k = std::max({band(0.4f, 0.56f), band(0.36f, 0.375f), band(0.585f, 0.6f), band(teeth, 0.75f),
                            band(0.84f, 0.88f), band(-0.1f, 0.06f)});
        float dark = 0.16f;
        // At k = 1 this leaves 0.16 of the clay colour, so the black keeps a trace of its warmth;
        // at k = 0 the clay is unchanged.
        return Color(1 - (1 - dark) * k, 1 - (1 - dark) * k, 1 - (1 - dark) * k);
    };
    ShellDesc shell;
    shell.surface = Revolution(outer, 0.024f);
    shell.rows = RowsAt(outer, {0.012f, 0.12f, 0.25f, 0.38f, 0.5f, 0.62f, 0.74f, 0.87f});
    shell.pieceWidth = 0.15f;
    shell.step = 0.015f;
    PieceStyle style;
    style.color = clay;
    style.detail = paint;
    b.AddShell(shell, style);

    // Two handles from the shoulder up to the neck, each cut in three.
    PieceStyle handle;
    handle.color = Color(0.8f, 0.44f, 0.25f);
    handle.detail = [](Vector3) { return Color(0.5f, 0.5f, 0.5f); };
    for (float side : {-1.0f, 1.0f}) {
        // Finds the shell's radius at height y through the profile and steps outwards by extra.
        // The tube's radius is 0.022, so 0.026 sets the lower end just clear of the shoulder,
        // while 0.018 sinks the upper end slightly into the neck.
        auto surfaceAt = [&](float y, float extra) {
            float r = outer.Point(outer.AtHeight(y)).x;
            return Vector3(side * (r + extra), y, 0);
        };
        // The two middle points only pull the curve. The second is higher than the end (0.95
        // against 0.9), so the handle arches over and comes down onto the neck.
        std::vector<Vector3> path = Bezier({surfaceAt(0.7f, 0.026f), Vector3(side * 0.36f, 0.76f, 0),
                                            Vector3(side * 0.3f, 0.95f, 0), surfaceAt(0.9f, 0.018f)},
                                           12);
        std::vector<float> radius(path.size(), 0.022f);
        AddTube(b, path, radius, 4, handle);
    }
    return b.FinishObject("Amphora", "hit_ceramic_1", {0, 0.42f, 0}, {0, 0.38f, 0}, Color(1, 0.8f, 0.6f));
}

// Lid, knob, spout and handle are all fitted to the pot's profile. The lid's edge and the knob's
// centre are plain numbers that rest on the rim at height 0.6, so they must be raised or lowered
// with it.
ObjectModel BuildTeapot() {
    ModelBuilder b(0x7EA0);
    const Color glaze(0.24f, 0.6f, 0.64f);
    LatheProfile outer = LatheProfile::Smooth({{0, 0},
                                               {0.14f, 0},
                                               {0.155f, 0.015f},
                                               {0.145f, 0.035f},
                                               {0.23f, 0.09f},
                                               {0.28f, 0.22f},
                                               {0.28f, 0.36f},
                                               {0.24f, 0.5f},
                                               {0.16f, 0.585f},
                                               {0.14f, 0.6f}});
    DetailColor rims = [](Vector3 p) {
        // Darkens the foot below about 0.045 and the rim above 0.56 to 0.7 of the glaze, and
        // leaves the belly at 1.
        float k = 1 - 0.3f * std::max(1 - Smooth(0.02f, 0.045f, p.y), Smooth(0.56f, 0.59f, p.y));
        return Color(k, k, k);
    };
    ShellDesc shell;
    shell.surface = Revolution(outer, 0.024f);
    shell.rows = RowsAt(outer, {0.012f, 0.1f, 0.21f, 0.32f, 0.43f, 0.53f});
    shell.pieceWidth = 0.15f;
    PieceStyle style;
    style.color = glaze;
    style.detail = rims;
    b.AddShell(shell, style);

    // The lid: a low dome resting on the rim, and its knob.
    LatheProfile lid = LatheProfile::Smooth({{0.15f, 0.603f}, {0.14f, 0.63f}, {0.09f, 0.69f}, {0, 0.71f}});
    ShellDesc lidShell;
    lidShell.surface = Revolution(lid, 0.02f);
    // The lid's profile runs from its edge inwards to the axis, the opposite of the pot's, so the
    // first row and the first column count belong to the outer ring. The edge's radius of 0.15
    // overhangs the rim's 0.14.
    lidShell.rows = {0, 0.5f, 1};
    lidShell.columns = {6, 4};
    PieceStyle lidStyle;
    lidStyle.color = glaze;
    b.AddShell(lidShell, lidStyle);
    // The knob's lowest point is 0.748 - 0.038 = 0.71, exactly the top of the lid. Its radii are
    // nearly equal, so the direction from the centre serves as the normal.
    b.AddPiece(
        EllipsoidPoints({0, 0.748f, 0}, {0.04f, 0.038f, 0.04f}),
        [](Vector3 p) { return glm::normalize(p - Vector3(0, 0.748f, 0)); }, lidStyle);

    auto surfaceAt = [&](float y, float side, float extra) {
        float r = outer.Point(outer.AtHeight(y)).x;
        return Vector3(side * (r + extra), y, 0);
    };
    // The spout rises from the belly on +x; the handle curls on -x.
    PieceStyle part;
    part.color = glaze;
    std::vector<Vector3> spout = Bezier({surfaceAt(0.2f, 1, 0.004f), Vector3(0.36f, 0.24f, 0),
                                         Vector3(0.38f, 0.42f, 0), Vector3(0.45f, 0.54f, 0)},
                                        12);
    std::vector<float> spoutRadius;
    // Narrows evenly from 0.05 at the belly to 0.024 at the lip. Dividing by size - 1 makes the
    // last point reach the full taper, and needs a path of at least two points.
    for (size_t i = 0; i < spout.size(); ++i)
        spoutRadius.push_back(0.05f - 0.026f * float(i) / float(spout.size() - 1));
    AddTube(b, spout, spoutRadius, 3, part);
    // Runs from the upper end down to the lower one. The middle control points lie near x = -0.47,
    // but the curve itself reaches only about -0.41 halfway.
    std::vector<Vector3> handle = Bezier({surfaceAt(0.47f, -1, 0.024f), Vector3(-0.47f, 0.52f, 0),
                                          Vector3(-0.45f, 0.1f, 0), surfaceAt(0.16f, -1, 0.012f)},
                                         15);
    AddTube(b, handle, std::vector<float>(handle.size(), 0.022f), 3, part);
    return b.FinishObject("Teapot", "hit_ceramic_1", {0, 0.3f, 0}, {0, 0.28f, 0}, Color(0.7f, 1, 1));
}

}  // namespace brittle
