/*
 * Supplies the geometry and colour arithmetic for building objects: points and normals on
 * ellipsoids, rings of points for lenses and tubes, curves, jittered seeds and blends. Most
 * results are plain values for the caller to pass on; AddTube goes further and adds its pieces to
 * the ModelBuilder itself. Nothing is kept between calls here, but GridSeeds draws from the
 * caller's Rng, so its place among other draws matters.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/models/ObjectRecipes.h"

namespace brittle::recipe {

using engine::Color;
using engine::Vector3;

Vector3 EllipsoidSurface::Point(Vector3 dir) const {
    // Dividing the unit direction by the length of q lands on the surface: along x with an x
    // radius of 2, q is 0.5 long and 1 / 0.5 gives 2. A zero direction cannot be normalised.
    Vector3 d = glm::normalize(dir);
    Vector3 q = d / radii;
    return centre + d / std::sqrt(glm::dot(q, q));
}

Vector3 EllipsoidSurface::Normal(Vector3 p) const {
    return glm::normalize((p - centre) / (radii * radii));
}

namespace {
void Basis(Vector3 n, Vector3& t1, Vector3& t2) {
    // For a unit n near the y axis the cross product with y would almost vanish, so x takes over.
    Vector3 ref = std::abs(n.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    t1 = glm::normalize(glm::cross(ref, n));
    t2 = glm::cross(n, t1);
}
}  // namespace

std::vector<Vector3> LensPoints(Vector3 p, Vector3 n, float rx, float ry, float lift, float h) {
    Vector3 t1, t2;
    Basis(n, t1, t2);
    std::vector<Vector3> pts;
    const int m = 14;
    for (int i = 0; i < m; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(m);
        Vector3 ring = t1 * (rx * std::cos(a)) + t2 * (ry * std::sin(a));
        pts.push_back(p + n * lift + ring);
        pts.push_back(p + n * (lift + h * 0.6f) + ring * 0.9f);
        pts.push_back(p + n * (lift + h) + ring * 0.6f);
    }
    return pts;
}

std::vector<Vector3> TubeSegmentPoints(const std::vector<Vector3>& path, const std::vector<float>& radius,
                                       size_t a, size_t b, int sides) {
    std::vector<Vector3> pts;
    for (size_t i = a; i <= b && i < path.size(); ++i) {
        // Both neighbours give the direction; at an end of the path the point itself replaces the
        // missing one.
        Vector3 t = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
        t = glm::normalize(t);
        Vector3 t1, t2;
        Basis(t, t1, t2);
        float r = radius[std::min(i, radius.size() - 1)];
        for (int s = 0; s < sides; ++s) {
            float ang = 2.0f * std::numbers::pi_v<float> * float(s) / float(sides);
            pts.push_back(path[i] + r * (std::cos(ang) * t1 + std::sin(ang) * t2));
        }
    }
    return pts;
}

// Consecutive pieces share the ring at their common path point, so they meet. The step per must be
// at least 1, or the loop never advances.
int AddTube(ModelBuilder& b, const std::vector<Vector3>& path, const std::vector<float>& radius, size_t per,
            const PieceStyle& style) {
    int added = 0;
    for (size_t a = 0; a + 1 < path.size(); a += per) {
        size_t e = std::min(a + per, path.size() - 1);
        // Surface normals of a tube point away from its centre line.
        std::vector<Vector3> pts = TubeSegmentPoints(path, radius, a, e, 12);
        std::vector<Vector3> hints;
        const size_t ring = 12;
        // Point 30 lies in ring 30 / 12 = 2 and so points away from path[a + 2]; ring must equal
        // the side count passed above.
        for (size_t i = 0; i < pts.size(); ++i) hints.push_back(glm::normalize(pts[i] - path[a + i / ring]));
        added += b.AddPiece(pts, hints, style) ? 1 : 0;
    }
    return added;
}

std::vector<Vector3> Bezier(const std::vector<Vector3>& c, int n) {
    std::vector<Vector3> out;
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        std::vector<Vector3> q = c;
        // Each pass blends neighbours in place, and ascending j reads q[j + 1] before it is
        // overwritten. An empty c would make size() - 1 wrap round.
        for (size_t k = q.size() - 1; k > 0; --k)
            for (size_t j = 0; j < k; ++j) q[j] = glm::mix(q[j], q[j + 1], t);
        out.push_back(q[0]);
    }
    return out;
}

std::vector<Vector3> GridSeeds(Rng& rng, Vector3 lo, Vector3 hi, int nx, int ny, int nz, float jitter) {
    std::vector<Vector3> seeds;
    Vector3 cell = (hi - lo) / Vector3(float(nx), float(ny), float(nz));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) {
                Vector3 c = lo + cell * Vector3(float(i) + 0.5f, float(j) + 0.5f, float(k) + 0.5f);
                seeds.push_back(c + cell * jitter * Vector3(rng.Signed(), rng.Signed(), rng.Signed()));
            }
    return seeds;
}

// With a above b the ramp falls instead of rising; equal edges would divide by zero.
float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color Mul(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

}  // namespace brittle::recipe
