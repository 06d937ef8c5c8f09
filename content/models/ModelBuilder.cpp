/*
 * Turns point sets into convex, separately placed pieces and gathers them into a finished object
 * or prop. Shells and Voronoi solids are first divided into cells of points, and each cell goes
 * through AddPiece, which builds its hull, shrinks it a little and stores a mesh relative to the
 * piece's centre. Ready-made meshes skip the hull. Pieces and their chain flags sit in two lists
 * that must stay in step until a Finish call moves the pieces out and empties the builder. Shapes
 * and shades draw on one random generator, so the order of calls affects the result.
 */
#include "content/models/ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace brittle {

using engine::Color;
using engine::MeshData;
using engine::Vector3;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A hull face follows the curved surface when its normal is within about 40 degrees of the surface normal.
constexpr float kSmoothCos = 0.76f;
// Points closer than this to a hull face are dropped: sampled surfaces stay lean and cut faces flat.
constexpr float kHullTolerance = 2e-4f;

// The plain average of the points, not the centre of volume, so it leans towards densely sampled
// areas. An empty list gives the origin.
Vector3 Centroid(const std::vector<Vector3>& v) {
    Vector3 c(0);
    for (const auto& p : v) c += p;
    return v.empty() ? c : c / float(v.size());
}

}  // namespace

// hints must be empty or hold one entry per point given to the hull builder, since they are looked
// up through sourceIndex. Vertices come out relative to centre and scaled about it.
MeshData HullMesh(const engine::ConvexHull& hull, const std::vector<Vector3>& hints, bool smooth,
                  Vector3 centre, float scale) {
    MeshData mesh;
    // Corners are shared by the triangles that agree on their normal; flat faces get their own corners.
    std::vector<std::vector<std::pair<Vector3, uint32_t>>> made(hull.vertices.size());
    for (size_t t = 0; t * 3 < hull.indices.size(); ++t) {
        Vector3 fn = hull.planes[t].normal;
        if (glm::dot(fn, fn) < 0.5f) continue;  // a zero-area sliver: nothing to draw
        for (int c = 0; c < 3; ++c) {
            uint32_t hv = hull.indices[t * 3 + size_t(c)];
            Vector3 n = fn;
            if (smooth && !hints.empty()) {
                Vector3 h = hints[size_t(hull.sourceIndex[hv])];
                // A zero hint counts as none. A hint 30 degrees from the face has a dot product of
                // 0.87 and is used; on a cut edge at 90 degrees it is 0, so the face keeps its
                // flat normal and the break looks sharp.
                if (glm::dot(h, h) > 0.5f && glm::dot(h, fn) > kSmoothCos) n = h;
            }
            uint32_t index = UINT32_MAX;
            // Looks for a vertex already made at this corner with nearly the same normal. A
            // flat-shaded cube ends up with 24 vertices: three at each of its 8 corners, shared by
            // the two triangles of a face.
            for (const auto& [normal, i] : made[hv])
                if (glm::length(normal - n) < 1e-4f) index = i;
            if (index == UINT32_MAX) {
                index = uint32_t(mesh.positions.size());
                mesh.positions.push_back((hull.vertices[hv] - centre) * scale);
                mesh.normals.push_back(n);
                made[hv].emplace_back(n, index);
            }
            mesh.indices.push_back(index);
        }
    }
    return mesh;
}

void PieceBounds(const std::vector<PieceModel>& pieces, Vector3& lo, Vector3& hi) {
    lo = Vector3(1e30f);
    hi = Vector3(-1e30f);
    for (const auto& p : pieces)
        for (const auto& v : p.mesh.positions) {
            // Vertices are stored relative to their piece, so its position is added back to
            // compare them in model space.
            lo = glm::min(lo, p.position + v);
            hi = glm::max(hi, p.position + v);
        }
    // With no pieces the huge starting values would otherwise be left as the bounds.
    if (pieces.empty()) lo = hi = Vector3(0);
}

Color ModelBuilder::PieceColor(const PieceStyle& style) {
    // One draw scales all three colour channels, so pieces differ in brightness rather than hue,
    // apart from clamping. Alpha is left alone.
    float k = 1.0f + style.shade * mRng.Signed();
    Color c = style.color;
    c.r = std::clamp(c.r * k, 0.0f, 1.0f);
    c.g = std::clamp(c.g * k, 0.0f, 1.0f);
    c.b = std::clamp(c.b * k, 0.0f, 1.0f);
    return c;
}

// Returns false and stores nothing when the points span no solid. No shade is drawn in that case,
// so a skipped piece does not advance the random sequence.
bool ModelBuilder::AddPiece(const std::vector<Vector3>& points, const std::vector<Vector3>& hints,
                            const PieceStyle& style) {
    const engine::ConvexHullResult built = engine::BuildConvexHull(points, kHullTolerance);
    if (!built.Ok()) {
        engine::Log::Warning("model piece skipped: {}", built.error);
        return false;
    }
    const engine::ConvexHull& hull = built.hull;
    Vector3 centre = Centroid(hull.vertices);
    float reach = 0;
    for (const auto& v : hull.vertices) reach = std::max(reach, glm::length(v - centre));
    // Pulls the farthest corner in by style.gap and the others in proportion, leaving a visible
    // crack between neighbours. With reach 0.1 and gap 0.002 the scale is 0.98; the floor of 0.5
    // stops a tiny piece from vanishing or turning inside out.
    float scale = reach > 0 ? std::max(0.5f, 1.0f - style.gap / reach) : 1.0f;

    PieceModel piece;
    piece.mesh = HullMesh(hull, hints, style.smooth, centre, scale);
    piece.position = centre;
    piece.color = PieceColor(style);
    piece.transparent = style.transparent;
    if (style.detail) {
        piece.mesh.colors.reserve(piece.mesh.positions.size());
        // The detail function is given the position in model space, so a pattern runs on from one
        // piece to the next.
        for (const auto& p : piece.mesh.positions) piece.mesh.colors.push_back(style.detail(centre + p));
    }
    mPieces.push_back(std::move(piece));
    // Must be pushed together with the piece, because FinishObject reads both lists by the same
    // index.
    mChainable.push_back(style.chainable);
    return true;
}

bool ModelBuilder::AddPiece(const std::vector<Vector3>& points, const NormalHint& hint,
                            const PieceStyle& style) {
    std::vector<Vector3> hints;
    if (hint) {
        hints.reserve(points.size());
        for (const auto& p : points) hints.push_back(hint(p));
    }
    return AddPiece(points, hints, style);
}

int ModelBuilder::AddVoronoi(const std::vector<Vector3>& solid, const std::vector<Vector3>& seeds,
                             const PieceStyle& style, const NormalHint& hint) {
    int added = 0;
    // Cells too thin for a hull are skipped, so the result can be smaller than the number of
    // cells.
    for (const auto& cell : VoronoiCells(solid, seeds)) added += AddPiece(cell, hint, style) ? 1 : 0;
    return added;
}

// Keeps the mesh's shape as it is: no hull, no gap and no random shade. Such a piece cannot become
// a chain part.
void ModelBuilder::AddMesh(MeshData mesh, const PieceStyle& style) {
    Vector3 centre = Centroid(mesh.positions);
    for (auto& p : mesh.positions) p -= centre;
    PieceModel piece;
    piece.position = centre;
    piece.color = style.color;
    piece.transparent = style.transparent;
    if (style.detail) {
        mesh.colors.clear();
        // Positions are already relative here, so centre is added back. Any colours the mesh came
        // with have been replaced.
        for (const auto& p : mesh.positions) mesh.colors.push_back(style.detail(centre + p));
    }
    piece.mesh = std::move(mesh);
    mPieces.push_back(std::move(piece));
    mChainable.push_back(false);
}

// Works in the surface's (u, v) space: u across a row, v from the first row to the last. Row
// boundaries and column cuts are fixed first, then each cell is filled with sample points and
// passed to AddPiece. Neighbouring cells read the same boundaries and cuts, which is what makes
// their edges fit. Returns the number of pieces made, 0 without a surface or with fewer than two
// row values.
int ModelBuilder::AddShell(const ShellDesc& d, const PieceStyle& style) {
    const int rows = int(d.rows.size()) - 1;
    if (rows < 1 || !d.surface) return 0;
    // Measures the outer surface as 48 straight chords, so it works for any surface function at
    // the price of a slight underestimate on curves.
    auto lengthAcross = [&](float v, float u0, float u1) {
        float len = 0;
        Vector3 prev = d.surface(u0, v).outer;
        for (int i = 1; i <= 48; ++i) {
            Vector3 p = d.surface(u0 + (u1 - u0) * float(i) / 48.0f, v).outer;
            len += glm::length(p - prev);
            prev = p;
        }
        return len;
    };
    auto lengthAlong = [&](float u, float v0, float v1) {
        float len = 0;
        Vector3 prev = d.surface(u, v0).outer;
        for (int i = 1; i <= 24; ++i) {
            Vector3 p = d.surface(u, v0 + (v1 - v0) * float(i) / 24.0f).outer;
            len += glm::length(p - prev);
            prev = p;
        }
        return len;
    };

    // Size of each row and its number of columns.
    std::vector<float> across(static_cast<size_t>(rows)), along(static_cast<size_t>(rows));
    std::vector<int> cols(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        float v0 = d.rows[size_t(k)], v1 = d.rows[size_t(k) + 1];
        // Measured halfway up the row. The lower limit keeps the step sizes below finite where a
        // row shrinks to almost nothing.
        across[size_t(k)] = std::max(lengthAcross(0.5f * (v0 + v1), 0, 1), 1e-3f);
        along[size_t(k)] = std::max(lengthAlong(0.5f, v0, v1), 1e-3f);
        int n = size_t(k) < d.columns.size() ? d.columns[size_t(k)] : 0;
        if (n <= 0) {
            // A row 1.0 long with pieceWidth 0.15 gets 6.67 rounded to 7 columns, and at least one
            // in any case.
            n = std::max(1, int(std::lround(across[size_t(k)] / d.pieceWidth)));
            // A row whose end closes to a point may be a single piece. Other rows of a closed ring
            // need at least three, since the convex hull of half a ring or more would fill in the
            // hollow. Counts given explicitly in columns are not raised.
            bool pole =
                (k == 0 && lengthAcross(0, 0, 1) < 0.02f) || (k == rows - 1 && lengthAcross(1, 0, 1) < 0.02f);
            if (!pole && d.periodic) n = std::max(n, 3);
        }
        cols[size_t(k)] = n;
    }

    // Row boundaries: flat at both ends of the shell, wavy in between.
    // Between aligned columns (staves, flutes) each column breaks at its own height instead.
    struct Wave {
        float base = 0, amp = 0, f1 = 1, f2 = 2, p1 = 0, p2 = 0;
        std::vector<float> steps;
        float phase = 0;
        float At(float u) const {
            if (!steps.empty()) {
                // Finds the column that u falls in. With 4 steps and phase 0.5, u = 0.3 gives 0.7
                // and column 0; u = 0.05 gives -0.3, which floors to -1 and is wrapped to column 3
                // below.
                float s = u * float(steps.size()) - phase;
                int i = int(std::floor(s)) % int(steps.size());
                if (i < 0) i += int(steps.size());
                return base + amp * steps[size_t(i)];
            }
            // The weights add up to 1, so the wave stays within amp of its base.
            return base +
                   amp * (0.6f * std::sin(kTwoPi * f1 * u + p1) + 0.4f * std::sin(kTwoPi * f2 * u + p2));
        }
    };
    std::vector<Wave> bounds(size_t(rows) + 1);
    for (int k = 0; k <= rows; ++k) {
        Wave& w = bounds[size_t(k)];
        w.base = d.rows[size_t(k)];
        if (k == 0 || k == rows) continue;
        float h =
            std::min(d.rows[size_t(k)] - d.rows[size_t(k) - 1], d.rows[size_t(k) + 1] - d.rows[size_t(k)]);
        // Half of the thinner neighbouring row at most, for a rowJitter up to 1, so two wavy
        // boundaries cannot cross inside the row between them.
        w.amp = d.rowJitter * 0.5f * h;
        int n = (cols[size_t(k) - 1] + cols[size_t(k)]) / 2;
        // Ties the waves to the average column count: rows of 4 and 8 columns give n = 6 and
        // frequencies 3 and 7. Whole numbers make the wave meet itself at u = 0 and 1 on a closed
        // ring; an open sheet has no such seam, so halves are allowed there.
        w.f1 = float(std::max(1, n / 2));
        w.f2 = float(std::max(2, n + 1));
        if (!d.periodic) w.f1 *= 0.5f, w.f2 *= 0.5f;
        w.p1 = mRng.Range(0, kTwoPi);
        w.p2 = mRng.Range(0, kTwoPi);
        // Steps need the same column count above and below, because each step is the shared edge
        // of one column in both rows.
        if (d.alignColumns && cols[size_t(k) - 1] == cols[size_t(k)]) {
            w.phase = d.columnPhase;
            for (int j = 0; j < cols[size_t(k)]; ++j) w.steps.push_back(mRng.Signed());
        }
    }

    int added = 0;
    std::vector<Vector3> points, hints;
    // Adds the outer and inner point at one spot, with opposite normals. points and hints must
    // grow together, as AddPiece matches them by index.
    auto sample = [&](float u, float v) {
        SurfaceSample s = d.surface(u, std::clamp(v, 0.0f, 1.0f));
        points.push_back(s.outer);
        hints.push_back(s.normal);
        points.push_back(s.inner);
        hints.push_back(-s.normal);
    };
    for (int k = 0; k < rows; ++k) {
        const int n = cols[size_t(k)];
        const Wave& lo = bounds[size_t(k)];
        const Wave& hi = bounds[size_t(k) + 1];
        // Column cuts: bottom and top end of each cut, in u.
        std::vector<float> ub(size_t(n) + 1), ut(size_t(n) + 1);
        // On a ring each row starts at a random turn, so cuts in neighbouring rows do not line up.
        // An open sheet starts at 0 to keep its edges in place.
        float offset = d.alignColumns ? d.columnPhase : (d.periodic ? mRng.Unit() : 0.0f);
        for (int j = 0; j <= n; ++j) {
            float base = (float(j) + offset) / float(n);
            float jb = 0, jt = 0;
            bool edge = !d.periodic && (j == 0 || j == n);
            if (!d.alignColumns && !edge && n > 1) {
                // Bottom and top move separately, which slants the cut. Dividing by n makes the
                // jitter a share of the column's width.
                jb = d.columnJitter * mRng.Signed() / float(n);
                jt = d.columnJitter * mRng.Signed() / float(n);
            }
            ub[size_t(j)] = base + jb;
            ut[size_t(j)] = base + jt;
        }
        if (d.periodic) {
            // The last cut is the first one a full turn later. With its own jitter it would leave
            // a gap or an overlap at the seam.
            ub[size_t(n)] = ub[0] + 1;
            ut[size_t(n)] = ut[0] + 1;
        }
        const float rowSpan = d.rows[size_t(k) + 1] - d.rows[size_t(k)];
        // Converts the sample spacing from length to v: a step of 0.02 on a row 0.2 long that
        // spans 0.1 in v becomes 0.01.
        const float vStep = d.step * rowSpan / along[size_t(k)];
        const float uStep = d.step / across[size_t(k)];
        for (int j = 0; j < n; ++j) {
            points.clear();
            hints.clear();
            float u0b = ub[size_t(j)], u1b = ub[size_t(j) + 1], u0t = ut[size_t(j)], u1t = ut[size_t(j) + 1];
            // The cell's outline: bottom and top boundary between its cuts, and both cuts.
            // Boundaries are read a hair inside the cell, so a boundary that steps at a column cut gives
            // each cell its own height.
            const float inside = 1e-3f / float(n);
            auto curve = [&](const Wave& w, float a, float b) {
                int m = std::max(2, int(std::ceil((b - a) / uStep)));
                for (int i = 0; i <= m; ++i) {
                    float u = a + (b - a) * float(i) / float(m);
                    sample(u, w.At(std::clamp(u, a + inside, b - inside)));
                }
            };
            auto cut = [&](float a, float b, float dir) {
                // dir points into the cell, +1 at its left cut and -1 at its right, so a stepped
                // boundary is read on this cell's side.
                float va = lo.At(a + dir * inside), vb = hi.At(b + dir * inside);
                int m = std::max(2, int(std::ceil((vb - va) / vStep)));
                for (int i = 0; i <= m; ++i) {
                    float t = float(i) / float(m);
                    sample(a + (b - a) * t, va + (vb - va) * t);
                }
            };
            curve(lo, u0b, u1b);
            curve(hi, u0t, u1t);
            cut(u0b, u0t, 1);
            cut(u1b, u1t, -1);
            // Inside the outline, a grid of samples.
            auto cutU = [&](float a, float b, float v, float dir) {
                float va = lo.At(a + dir * inside), vb = hi.At(b + dir * inside);
                return std::abs(vb - va) < 1e-9f ? a : a + (b - a) * (v - va) / (vb - va);
            };
            float uMin = std::min(u0b, u0t), uMax = std::max(u1b, u1t);
            float vMin = std::max(0.0f, d.rows[size_t(k)] - lo.amp),
                  vMax = std::min(1.0f, d.rows[size_t(k) + 1] + hi.amp);
            // Scans a box around the whole cell, starting half a step in, and drops the samples on
            // or beyond the boundaries and cuts. Without these inner points a curved piece would
            // be spanned flat between its edges.
            for (float v = vMin + vStep * 0.5f; v < vMax; v += vStep)
                for (float u = uMin + uStep * 0.5f; u < uMax; u += uStep) {
                    if (v <= lo.At(u) || v >= hi.At(u)) continue;
                    if (u <= cutU(u0b, u0t, v, 1) || u >= cutU(u1b, u1t, v, -1)) continue;
                    sample(u, v);
                }
            added += AddPiece(points, hints, style) ? 1 : 0;
        }
    }
    return added;
}

// Empties the builder, so everything read from mPieces has to be read before the move near the
// end.
ObjectModel ModelBuilder::FinishObject(std::string id, std::string hitSound, Vector3 treasurePoint,
                                       Vector3 bombPoint, Color rim, int chainCount) {
    ObjectModel m;
    m.id = std::move(id);
    m.hitSound = std::move(hitSound);
    m.treasurePoint = treasurePoint;
    m.bombPoint = bombPoint;
    m.rimColor = rim;
    PieceBounds(mPieces, m.boundsMin, m.boundsMax);
    Vector3 mid = 0.5f * (m.boundsMin + m.boundsMax);
    // The radius is measured from the middle of the bounding box, not from the model's origin.
    for (const auto& p : mPieces)
        for (const auto& v : p.mesh.positions)
            m.boundingRadius = std::max(m.boundingRadius, glm::length(p.position + v - mid));

    // Chain pieces: one near each of chainCount directions around the axis, starting at the front (-z, where
    // the camera starts) and turning the way the camera circles, at heights that alternate low, middle and
    // high. Only pieces on the outside qualify: their centre at least 60% as far from the axis as the
    // farthest centre at about the same height.
    const float height = m.boundsMax.y - m.boundsMin.y;
    auto radial = [](Vector3 c) { return glm::length(glm::vec2(c.x, c.z)); };
    auto outside = [&](const Vector3& c) {
        float farthest = 0;
        for (const auto& q : mPieces)
            if (std::abs(q.position.y - c.y) < 0.08f * height)
                farthest = std::max(farthest, radial(q.position));
        return radial(c) >= 0.6f * farthest;
    };
    std::vector<bool> taken(mPieces.size(), false);
    for (int i = 0; i < chainCount; ++i) {
        float az = kTwoPi * float(i) / float(chainCount);
        // The three heights are 30, 52 and 74 percent of the way up.
        float want = m.boundsMin.y + height * (0.3f + 0.22f * float(i % 3));
        int best = -1;
        float bestScore = 1e30f;
        for (size_t p = 0; p < mPieces.size(); ++p) {
            if (taken[p] || !mChainable[p]) continue;
            Vector3 c = mPieces[p].position;
            if (!outside(c)) continue;
            float a = std::atan2(c.x, -c.z);  // 0 at the front, growing towards +x
            // The remainder brings the difference into half a turn either way, so 350 degrees
            // against 0 counts as 10.
            float diff = std::abs(std::remainder(a - az, kTwoPi));
            // Being off by half the model's height costs as much as being off by one radian. The
            // lower limit avoids dividing by zero on a flat model.
            float score = diff + 2.0f * std::abs(c.y - want) / std::max(height, 1e-3f);
            if (score < bestScore) bestScore = score, best = int(p);
        }
        // No candidate is left for this direction, and so none for later ones; chainParts may hold
        // fewer than chainCount entries.
        if (best < 0) break;
        taken[size_t(best)] = true;
        // Stored as an index, which stays valid because the pieces are moved out below in the same
        // order.
        m.chainParts.push_back(best);
    }
    m.pieces = std::move(mPieces);
    // A moved-from vector has no guaranteed content, so it is cleared before the builder is used
    // again.
    mPieces.clear();
    mChainable.clear();
    return m;
}

// The counterpart of FinishObject for models without chain parts: it sets just the id, the bounds
// and the parts, and also leaves the builder empty.
PropModel ModelBuilder::FinishProp(std::string id) {
    PropModel m;
    m.id = std::move(id);
    PieceBounds(mPieces, m.boundsMin, m.boundsMax);
    m.parts = std::move(mPieces);
    mPieces.clear();
    mChainable.clear();
    return m;
}

}  // namespace brittle
