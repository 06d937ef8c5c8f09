#include "platform/geometry/ConvexHull.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Quickhull.h"

namespace engine {

namespace {

using hull::DVec;

// A shrink may take at most this fraction of the hull's inner radius.
constexpr float kShrinkClamp = 0.3f;

std::string Describe(hull::Status status, size_t count) {
    switch (status) {
        case hull::Status::Ok:
            return {};
        case hull::Status::OneSpot:
            return fmt::format("all {} points of the convex hull are at one spot", count);
        case hull::Status::OneLine:
            return fmt::format("all {} points of the convex hull lie on one line", count);
        case hull::Status::OnePlane:
            return fmt::format("all {} points of the convex hull lie in one plane, so they enclose no volume",
                               count);
        case hull::Status::NoConvergence:
            return fmt::format("the convex hull of {} points did not converge (rounding kept adding points)",
                               count);
        case hull::Status::Torn:
            return fmt::format("rounding tore the convex hull of {} points", count);
    }
    return "the convex hull failed";
}

// The alive faces of a finished quickhull as triangles over the original points, with bounds, volume and
// centroid. Fails only if rounding left no volume.
std::string Collect(const hull::Quickhull& qh, std::span<const Vector3> points, ConvexHull& out) {
    std::vector<int> remap(points.size(), -1);
    for (const hull::Face& f : qh.Faces()) {
        if (!f.alive) continue;
        for (int p : f.v) {
            if (remap[size_t(p)] < 0) {
                remap[size_t(p)] = int(out.vertices.size());
                out.vertices.push_back(points[size_t(p)]);
                out.sourceIndex.push_back(p);
            }
            out.indices.push_back(uint32_t(remap[size_t(p)]));
        }
        out.planes.push_back({Vector3(f.normal), float(f.offset)});
    }
    out.boundsMin = out.boundsMax = out.vertices[0];
    for (Vector3 v : out.vertices)
        out.boundsMin = glm::min(out.boundsMin, v), out.boundsMax = glm::max(out.boundsMax, v);

    // Volume and centroid: a fan of tetrahedra from one corner over every triangle. The triangles wind
    // counter-clockwise from outside, so each signed volume counts positive.
    const DVec ref(out.vertices[0]);
    double volume6 = 0;
    DVec moment(0.0);
    for (size_t t = 0; t < out.indices.size(); t += 3) {
        const DVec a(out.vertices[out.indices[t]]), b(out.vertices[out.indices[t + 1]]),
            c(out.vertices[out.indices[t + 2]]);
        const double v = glm::dot(a - ref, glm::cross(b - ref, c - ref));
        volume6 += v;
        moment += v * (ref + a + b + c) / 4.0;
    }
    if (!(volume6 > 0))
        return fmt::format("the {} points of the convex hull enclose no volume", points.size());
    out.volume = float(volume6 / 6.0);
    out.centroid = Vector3(moment / volume6);
    return {};
}

}  // namespace

ConvexHullResult BuildConvexHull(std::span<const Vector3> points, float tolerance) {
    ConvexHullResult result;
    if (points.size() < 4) {
        result.error =
            fmt::format("a convex hull needs at least 4 points not all in one plane; got {} point{}",
                        points.size(), points.size() == 1 ? "" : "s");
        return result;
    }
    std::vector<DVec> pts(points.size());
    double maxAbs = 0;
    DVec lo(DBL_MAX), hi(-DBL_MAX);
    for (size_t i = 0; i < points.size(); ++i) {
        pts[i] = DVec(points[i]);
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y) || !std::isfinite(pts[i].z)) {
            result.error = fmt::format("point {} of the convex hull is not a finite number", i);
            return result;
        }
        lo = glm::min(lo, pts[i]);
        hi = glm::max(hi, pts[i]);
        maxAbs = std::max({maxAbs, std::abs(pts[i].x), std::abs(pts[i].y), std::abs(pts[i].z)});
    }
    // Float input carries about 1e-7 relative error; the automatic tolerance sits well above it.
    double eps = std::max(3.0 * double(FLT_EPSILON) * maxAbs, 1e-6 * glm::length(hi - lo));
    eps = std::max(eps, double(tolerance));
    result.hull.tolerance = float(eps);

    // Exactly coplanar samples (the flat faces of a cut piece) defeat rounding, so the hull is built over the
    // points moved by a tiny deterministic amount, far below the tolerance; the result keeps the original
    // coordinates. Should rounding still tear the surface, another set of offsets is tried.
    std::vector<DVec> work = pts;
    hull::Status status = hull::Status::Ok;
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t state = 0x2545F4914F6CDD1Dull * uint64_t(attempt + 1);
        const double amount = eps * 0.05;
        for (size_t i = 0; i < pts.size(); ++i)
            for (int a = 0; a < 3; ++a) {
                state ^= state << 13, state ^= state >> 7, state ^= state << 17;
                work[i][a] = pts[i][a] + amount * (double(state >> 11) / double(1ull << 53) - 0.5);
            }
        hull::Quickhull qh(work, eps);
        status = qh.Run();
        if (status == hull::Status::Ok) {
            result.error = Collect(qh, points, result.hull);
            if (!result.Ok()) result.hull = ConvexHull{};
            return result;
        }
        const bool degenerate = status == hull::Status::OneSpot || status == hull::Status::OneLine ||
                                status == hull::Status::OnePlane;
        if (degenerate) break;  // degenerate input stays degenerate whatever the offsets
    }
    result.error = Describe(status, points.size());
    return result;
}

bool ConvexHull::Contains(Vector3 p, float tolerance) const {
    if (planes.empty()) return false;
    for (const HullPlane& plane : planes)
        if (glm::dot(plane.normal, p) - plane.distance > tolerance) return false;
    return true;
}

std::vector<HullPlane> ConvexHull::FacePlanes() const {
    // Two planes are one when, over the hull's reach from its centroid, they stay within the tolerance of
    // each other. Triangles sorted by their normal's x meet only the few candidates close to them in x.
    const float reach = std::max(0.5f * glm::length(boundsMax - boundsMin), FLT_MIN);
    const float normalSlack = tolerance / reach;
    std::vector<size_t> order;
    for (size_t t = 0; t < planes.size(); ++t)
        if (glm::dot(planes[t].normal, planes[t].normal) > 0.5f) order.push_back(t);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return planes[a].normal.x < planes[b].normal.x; });
    auto fromCentroid = [&](const HullPlane& p) { return p.distance - glm::dot(p.normal, centroid); };
    std::vector<HullPlane> faces;
    std::vector<char> merged(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        if (merged[i]) continue;
        const HullPlane& p = planes[order[i]];
        faces.push_back(p);
        for (size_t j = i + 1; j < order.size() && planes[order[j]].normal.x - p.normal.x <= normalSlack;
             ++j) {
            const HullPlane& q = planes[order[j]];
            if (!merged[j] && glm::length(q.normal - p.normal) <= normalSlack &&
                std::abs(fromCentroid(q) - fromCentroid(p)) <= tolerance)
                merged[j] = 1;
        }
    }
    return faces;
}

std::vector<Vector3> ConvexHull::Shrunk(float shrink, float* applied) const {
    *applied = 0;
    if (!(shrink > 0) || vertices.size() < 4) return vertices;
    const std::vector<HullPlane> faces = FacePlanes();
    float inner = FLT_MAX;
    for (const HullPlane& f : faces) inner = std::min(inner, f.distance - glm::dot(f.normal, centroid));
    const float amount = std::min(shrink, kShrinkClamp * inner);
    if (!(amount > 0)) return vertices;

    // The moved planes, seen from the centroid, are n . x = d; their dual points n / d span a hull whose
    // every plane m . y = o is one corner x = m / o of the shrunk hull (the corner where the planes of that
    // triangle's points meet). Planes the shrink makes redundant fall inside the dual hull and so count for
    // nothing.
    std::vector<Vector3> dual;
    dual.reserve(faces.size());
    for (const HullPlane& f : faces)
        dual.push_back(f.normal / (f.distance - glm::dot(f.normal, centroid) - amount));
    const ConvexHullResult dualHull = BuildConvexHull(dual);
    if (!dualHull.Ok()) return vertices;
    std::vector<Vector3> corners;
    for (const HullPlane& p : dualHull.hull.planes) {
        if (glm::dot(p.normal, p.normal) < 0.5f) continue;
        if (!(p.distance > 0)) return vertices;  // the centroid is not inside: nothing sound to give
        corners.push_back(centroid + p.normal / p.distance);
    }
    // Where more than three planes meet, several dual triangles give the same corner: keep it once.
    std::sort(corners.begin(), corners.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    std::vector<Vector3> unique;
    for (size_t i = 0; i < corners.size(); ++i) {
        bool repeated = false;
        for (size_t j = unique.size(); j-- > 0 && corners[i].x - unique[j].x <= tolerance;)
            if (glm::length(corners[i] - unique[j]) <= tolerance) repeated = true;
        if (!repeated) unique.push_back(corners[i]);
    }
    if (unique.size() < 4) return vertices;
    *applied = amount;
    return unique;
}

float MaxDistanceOutside(const ConvexHull& hull, std::span<const Vector3> points) {
    float worst = -FLT_MAX;
    for (const HullPlane& plane : hull.planes)
        for (const Vector3& p : points) worst = std::max(worst, glm::dot(plane.normal, p) - plane.distance);
    return worst;
}

}  // namespace engine
