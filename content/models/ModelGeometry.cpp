/*
 * Turns small numeric descriptions into geometry: a profile curve becomes a polyline with
 * normalised arc lengths, and a frame and an optional radial factor turn that profile into a
 * callable shell surface or rings of points. Separately, convex point sets are cut by planes, and
 * repeating that cut against the bisectors between seeds yields Voronoi cells. The profile makers
 * share a final step that measures the finished points, and lookups by parameter depend on it.
 * Random numbers come from one seeded state, so the order of draws matters.
 */
#include "content/models/ModelGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/geometry/ConvexHull.h"

namespace brittle {

using engine::Vector2;
using engine::Vector3;

// The state moves on by a fixed step and the mixing works on a copy, so a value depends on just
// the seed and the number of draws before it. An extra draw anywhere shifts the values of all
// later ones.
uint64_t Rng::Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A segment emits its start but not its end, which is the next segment's start, so no joint is
// doubled; the last control is added after the loop. Four controls at 24 steps give 3 * 24 + 1 =
// 73 points.
LatheProfile LatheProfile::Smooth(const std::vector<Vector2>& c, int steps) {
    LatheProfile p;
    const int n = int(c.size());
    for (int i = 0; i + 1 < n; ++i) {
        // The end segments lack an outer neighbour, so the end control stands in for it.
        Vector2 p0 = c[std::max(i - 1, 0)], p1 = c[i], p2 = c[i + 1], p3 = c[std::min(i + 2, n - 1)];
        for (int s = 0; s < steps; ++s) {
            float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
            p.mPoints.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t +
                                        (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                        (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    if (n > 0) p.mPoints.push_back(c[n - 1]);
    // The spline can overshoot its controls to a negative radius near the axis. Clamping comes
    // before Finish so that the arc lengths measure the clamped curve.
    for (auto& q : p.mPoints) q.x = std::max(q.x, 0.0f);
    p.Finish();
    return p;
}

LatheProfile LatheProfile::Polyline(const std::vector<Vector2>& c, int steps) {
    LatheProfile p;
    for (size_t i = 0; i + 1 < c.size(); ++i)
        for (int s = 0; s < steps; ++s)
            p.mPoints.push_back(glm::mix(c[i], c[i + 1], float(s) / float(steps)));
    if (!c.empty()) p.mPoints.push_back(c.back());
    p.Finish();
    return p;
}

// Must run after the last change to mPoints, since Point and AtHeight pair mParam with it index by
// index. A curve of zero length keeps all its parameters at 0 rather than dividing by zero.
void LatheProfile::Finish() {
    mParam.assign(mPoints.size(), 0);
    float len = 0;
    for (size_t i = 1; i < mPoints.size(); ++i) {
        len += glm::length(mPoints[i] - mPoints[i - 1]);
        mParam[i] = len;
    }
    mLength = len;
    if (len > 0)
        for (auto& t : mParam) t /= len;
}

Vector2 LatheProfile::Point(float v) const {
    if (mPoints.empty()) return Vector2(0);
    v = std::clamp(v, 0.0f, 1.0f);
    // Finds the first point with a parameter above v and blends from the one before it. With
    // parameters 0, 0.25, 1 and v = 0.4, i is 2 and t = 0.15 / 0.75 = 0.2. At v = 1 nothing lies
    // above, and the last point is returned.
    auto it = std::upper_bound(mParam.begin(), mParam.end(), v);
    size_t i = size_t(std::max<ptrdiff_t>(it - mParam.begin(), 1));
    if (i >= mPoints.size()) return mPoints.back();
    float span = mParam[i] - mParam[i - 1];
    float t = span > 0 ? (v - mParam[i - 1]) / span : 0;
    return glm::mix(mPoints[i - 1], mPoints[i], t);
}

// Turns the chord between two nearby points a quarter turn clockwise: a tangent straight up, (0,
// 1), gives (1, 0), away from the axis. The chord spans 0.008 of the length, which blends the two
// directions at a corner, and becomes one-sided at the ends.
Vector2 LatheProfile::Normal(float v) const {
    const float h = 0.004f;
    float a = std::max(v - h, 0.0f), b = std::min(v + h, 1.0f);
    Vector2 t = Point(b) - Point(a);
    if (glm::length(t) < 1e-9f) return Vector2(1, 0);
    t = glm::normalize(t);
    return {t.y, -t.x};
}

// Heights 0, 2, 4 at parameters 0, 0.5, 1 give 0.75 for y = 3. A height below the start clamps to
// 0, and one above all the points gives 1.
float LatheProfile::AtHeight(float y) const {
    for (size_t i = 1; i < mPoints.size(); ++i)
        if (mPoints[i].y >= y) {
            float dy = mPoints[i].y - mPoints[i - 1].y;
            float t = dy > 0 ? (y - mPoints[i - 1].y) / dy : 0;
            return glm::mix(mParam[i - 1], mParam[i], std::clamp(t, 0.0f, 1.0f));
        }
    return 1;
}

// Finish measures the moved curve afresh, so the same v on both curves need not name matching
// points.
LatheProfile LatheProfile::Offset(float d) const {
    LatheProfile p;
    p.mPoints.reserve(mPoints.size());
    for (size_t i = 0; i < mPoints.size(); ++i) {
        Vector2 q = mPoints[i] + d * Normal(mParam[i]);
        q.x = std::max(q.x, 0.0f);
        p.mPoints.push_back(q);
    }
    p.Finish();
    return p;
}

Frame Frame::AlongAxis(Vector3 origin, Vector3 yAxis, Vector3 scale) {
    Vector3 y = glm::normalize(yAxis);
    // The cross product with a nearly parallel reference would vanish, so steep axes use x
    // instead. For yAxis = (0, 1, 0) the result is therefore not the identity: local x maps to -z
    // and local z to +x.
    Vector3 ref = std::abs(y.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 x = glm::normalize(glm::cross(y, ref));
    Vector3 z = glm::cross(x, y);
    Frame f;
    f.origin = origin;
    f.axes = glm::mat3(x, y, z);
    f.scale = scale;
    return f;
}

Surface Revolution(const LatheProfile& profile, float thickness, const Frame& frame, RadialFactor factor,
                   float angle0, float angle1) {
    // Profile, frame and factor are captured by value, so the surface may outlive the arguments it
    // was built from.
    return [profile, thickness, frame, factor, angle0, angle1](float u, float v) {
        auto local = [&](float uu, float vv) {
            Vector2 pr = profile.Point(vv);
            float th = angle0 + (angle1 - angle0) * uu;
            float r = pr.x * (factor ? factor(uu, vv) : 1.0f);
            return Vector3(r * std::cos(th), pr.y, r * std::sin(th));
        };
        float th = angle0 + (angle1 - angle0) * u;
        Vector2 n2 = profile.Normal(v);
        Vector3 baseNormal = frame.Direction({n2.x * std::cos(th), n2.y, n2.x * std::sin(th)});
        SurfaceSample s;
        s.outer = frame.Point(local(u, v));
        s.normal = baseNormal;
        // A factor bends the surface away from the plain profile normal, so the normal is taken
        // from finite differences and flipped to the base normal's side. At a pole the u
        // difference vanishes and the base normal stays. Here u may step slightly outside [0, 1],
        // so a factor must accept that.
        if (factor) {
            const float du = 1e-3f, dv = 1e-3f;
            float v0 = std::max(v - dv, 0.0f), v1 = std::min(v + dv, 1.0f);
            Vector3 pu = frame.Point(local(u + du, v)) - frame.Point(local(u - du, v));
            Vector3 pv = frame.Point(local(u, v1)) - frame.Point(local(u, v0));
            Vector3 c = glm::cross(pu, pv);
            if (glm::length(c) > 1e-12f) {
                c = glm::normalize(c);
                s.normal = glm::dot(c, baseNormal) < 0 ? -c : c;
            }
        }
        // The offset follows the unit profile normal after the frame is applied, so thickness is
        // not scaled by the frame, and flutes on the outside are repeated inside.
        s.inner = s.outer - thickness * baseNormal;
        return s;
    };
}

// The corners keep the full radius and the flats dip inside it: for four sides of a full turn,
// half is 45 degrees and mid-side gives 0.707. angleSpan is a fraction of a full turn and must
// stay below sides / 2 to keep the divisor positive.
RadialFactor PolygonFactor(int sides, float phase, float angleSpan) {
    const float half = std::numbers::pi_v<float> * angleSpan / float(sides);
    return [sides, phase, half](float u, float) {
        float s = u * float(sides) - phase;
        s -= std::floor(s);
        return std::cos(half) / std::cos((s - 0.5f) * 2.0f * half);
    };
}

RadialFactor FluteFactor(int flutes, float depth, float v0, float v1) {
    return [flutes, depth, v0, v1](float u, float v) {
        if (v <= v0 || v >= v1) return 1.0f;
        float s = u * float(flutes);
        s -= std::floor(s);
        float x = std::min(s, 1.0f - s);  // 0 on a groove's deepest line, 0.5 on the ridge between grooves
        const float w = 0.4f;
        // A groove has an elliptical section reaching 0.4 of a flute to either side, which leaves
        // a flat ridge 0.2 wide. At x = 0.24, g is 0.8, so a depth of 0.1 gives a factor of 0.92
        // away from the stops.
        float g = x < w ? std::sqrt(1.0f - (x / w) * (x / w)) : 0.0f;
        // The grooves end in rounded stops at both ends of the shaft.
        float e = std::min(v - v0, v1 - v) / 0.03f;
        float fade = e >= 1 ? 1.0f : std::sqrt(std::max(0.0f, 1.0f - (1.0f - e) * (1.0f - e)));
        return 1.0f - depth * g * fade;
    };
}

// n should have unit length, so that eps and the signed distances are in model units. Points
// wholly on the kept side come back unchanged, without building a hull; a solid that merely
// touches the plane from outside gives an empty result.
std::vector<Vector3> ClipConvex(const std::vector<Vector3>& points, Vector3 n, float d) {
    const float eps = 1e-6f;
    float lo = 1e30f, hi = -1e30f;
    for (const auto& p : points) {
        float s = glm::dot(n, p) - d;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    if (hi <= eps) return points;
    if (lo >= -eps) return {};
    const engine::ConvexHullResult built = engine::BuildConvexHull(points);
    if (!built.Ok()) return {};
    const engine::ConvexHull& hull = built.hull;
    std::vector<float> dist(hull.vertices.size());
    std::vector<Vector3> out;
    for (size_t i = 0; i < hull.vertices.size(); ++i) {
        dist[i] = glm::dot(n, hull.vertices[i]) - d;
        if (dist[i] <= 0) out.push_back(hull.vertices[i]);
    }
    for (size_t t = 0; t < hull.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            uint32_t a = hull.indices[t + e], b = hull.indices[t + (e + 1) % 3];
            if (a > b) continue;  // each edge once (it appears in both of its faces)
            // Corners on the plane were already kept above, so the strict signs stop them from
            // being added again as crossings.
            if ((dist[a] < 0 && dist[b] > 0) || (dist[a] > 0 && dist[b] < 0)) {
                // Distances of -1 and 3 give k = 0.25, a quarter of the way from a to b.
                float k = dist[a] / (dist[a] - dist[b]);
                out.push_back(glm::mix(hull.vertices[a], hull.vertices[b], k));
            }
        }
    if (out.size() < 4) return {};
    return out;
}

// A cell starts as the whole solid and is cut by the bisector towards each other seed. Empty cells
// are dropped, so a result's index need not match its seed's.
std::vector<std::vector<Vector3>> VoronoiCells(const std::vector<Vector3>& solid,
                                               const std::vector<Vector3>& seeds) {
    std::vector<std::vector<Vector3>> cells;
    std::vector<int> order(seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        for (size_t j = 0; j < seeds.size(); ++j) order[j] = int(j);
        // The nearest seeds cut first, so the cell shrinks early and many distant planes then miss
        // it and take ClipConvex's quick return.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return glm::length(seeds[size_t(a)] - seeds[i]) < glm::length(seeds[size_t(b)] - seeds[i]);
        });
        std::vector<Vector3> cell = solid;
        for (int j : order) {
            if (size_t(j) == i) continue;
            Vector3 n = seeds[size_t(j)] - seeds[i];
            float len = glm::length(n);
            if (len < 1e-6f) continue;
            n /= len;
            // The plane passes through the midpoint: seeds at x = 0 and x = 2 give d = 1, and the
            // first keeps x <= 1.
            cell = ClipConvex(cell, n, glm::dot(n, 0.5f * (seeds[i] + seeds[size_t(j)])));
            if (cell.empty()) break;
        }
        if (!cell.empty()) cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<Vector3> BoxPoints(Vector3 lo, Vector3 hi) {
    std::vector<Vector3> p;
    // The bits of i pick the sides: i = 5 gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return p;
}

std::vector<Vector3> LathePoints(const LatheProfile& profile, const Frame& frame, int around, int along) {
    std::vector<Vector3> pts;
    for (int j = 0; j <= along; ++j) {
        Vector2 pr = profile.Point(float(j) / float(along));
        // On the axis a ring collapses, so one point replaces a ring of duplicates. along and
        // around must be positive.
        if (pr.x < 1e-5f) {
            pts.push_back(frame.Point({0, pr.y, 0}));
            continue;
        }
        for (int i = 0; i < around; ++i) {
            float th = 2.0f * std::numbers::pi_v<float> * float(i) / float(around);
            pts.push_back(frame.Point({pr.x * std::cos(th), pr.y, pr.x * std::sin(th)}));
        }
    }
    return pts;
}

std::vector<Vector3> EllipsoidPoints(Vector3 centre, Vector3 radii, int around, int along) {
    // The poles are added once here and the loop covers the rings strictly between them: 2 + 11 *
    // 20 = 222 points for 20 around and 12 along.
    std::vector<Vector3> pts{centre - Vector3(0, radii.y, 0), centre + Vector3(0, radii.y, 0)};
    for (int j = 1; j < along; ++j) {
        float ph = std::numbers::pi_v<float> * float(j) / float(along);
        for (int i = 0; i < around; ++i) {
            float th = 2.0f * std::numbers::pi_v<float> * float(i) / float(around);
            pts.push_back(centre + radii * Vector3(std::sin(ph) * std::cos(th), -std::cos(ph),
                                                   std::sin(ph) * std::sin(th)));
        }
    }
    return pts;
}

}  // namespace brittle
