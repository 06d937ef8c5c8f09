#pragma once
// Shape helpers for the procedural models: a deterministic random source, profiles of surfaces of revolution,
// parametric surfaces with a thickness, and convex cutting. Internal to content/models.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace brittle {

// Small deterministic generator (splitmix64): the same model on every platform and every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed) {}
    uint64_t Next();
    float Unit() { return float(Next() >> 40) / float(1 << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Signed() { return Range(-1, 1); }
    engine::Vector3 InBox(engine::Vector3 lo, engine::Vector3 hi) {
        return {Range(lo.x, hi.x), Range(lo.y, hi.y), Range(lo.z, hi.z)};
    }

private:
    uint64_t mState;
};

// A curve in the half-plane (x = radius >= 0, y = height), parametrised by arc length over [0, 1]. Walking
// the curve with increasing parameter, the outward side is on the right: going up the outside of a vase from
// its foot, the normal points away from the axis.
class LatheProfile {
public:
    // Catmull-Rom curve through the control points.
    static LatheProfile Smooth(const std::vector<engine::Vector2>& controls, int stepsPerSegment = 24);
    // Straight segments between the points (corners keep their averaged normal).
    static LatheProfile Polyline(const std::vector<engine::Vector2>& points, int stepsPerSegment = 8);

    engine::Vector2 Point(float v) const;
    engine::Vector2 Normal(float v) const;  // unit, outward
    float Length() const { return mLength; }
    // The parameter of the first point at or above height y (profiles that rise monotonically).
    float AtHeight(float y) const;
    // The curve moved by d along its normal (outward for d > 0).
    LatheProfile Offset(float d) const;

private:
    void Finish();
    std::vector<engine::Vector2> mPoints;
    std::vector<float> mParam;  // normalised arc length at each point
    float mLength = 0;
};

// A point of a shell surface: its outer surface point with the outward normal, and the matching point of the
// inner surface (the shell's thickness away).
struct SurfaceSample {
    engine::Vector3 outer;
    engine::Vector3 normal;
    engine::Vector3 inner;
};
// u runs across the surface (around the axis for a surface of revolution), v along it (up its profile).
using Surface = std::function<SurfaceSample(float u, float v)>;

// Placement of a local shape: p' = origin + axes * (scale * p). Normals follow by the inverse transpose.
struct Frame {
    engine::Vector3 origin{0};
    glm::mat3 axes{1.0f};
    engine::Vector3 scale{1};
    engine::Vector3 Point(engine::Vector3 p) const { return origin + axes * (scale * p); }
    engine::Vector3 Direction(engine::Vector3 n) const { return glm::normalize(axes * (n / scale)); }
    // A frame whose local y axis is the given world direction (for lying shapes).
    static Frame AlongAxis(engine::Vector3 origin, engine::Vector3 yAxis,
                           engine::Vector3 scale = engine::Vector3(1));
};

// Radial factor of a surface of revolution at (u, v): 1 for a round section; flutes and polygonal staves
// multiply the radius with it.
using RadialFactor = std::function<float(float u, float v)>;

// A surface of revolution of the profile about the local y axis, u in [0, 1] covering the angles
// [angle0, angle1] (radians; a full turn by default, starting at local +x and turning towards +z).
Surface Revolution(const LatheProfile& profile, float thickness, const Frame& frame = {},
                   RadialFactor factor = {}, float angle0 = 0, float angle1 = 6.28318530718f);

// Radial factor of a regular polygon of n sides (the flat staves of a barrel, the boards of a chest lid); the
// corners are at u = (k + phase) / n.
RadialFactor PolygonFactor(int sides, float phase = 0, float angleSpan = 1);
// Rounded flutes: n grooves of relative depth, their deepest lines at u = k / n, over the v range [v0, v1].
RadialFactor FluteFactor(int flutes, float depth, float v0, float v1);

// Points of a convex solid cut by the half-space dot(n, p) <= d: the corners that stay, plus the points where
// the hull's edges cross the plane. Empty when nothing stays or the rest has no volume.
std::vector<engine::Vector3> ClipConvex(const std::vector<engine::Vector3>& points, engine::Vector3 n,
                                        float d);
// The Voronoi cells of the seeds inside the convex solid of the points: one point set per seed (empty cells
// are left out). Cells share their faces exactly, so they tile the solid.
std::vector<std::vector<engine::Vector3>> VoronoiCells(const std::vector<engine::Vector3>& solid,
                                                       const std::vector<engine::Vector3>& seeds);

// Point samples of simple convex solids (corners, or rings of a curved surface).
std::vector<engine::Vector3> BoxPoints(engine::Vector3 lo, engine::Vector3 hi);
// A closed solid of revolution of the profile (which should start and end on the axis), sampled in rings.
std::vector<engine::Vector3> LathePoints(const LatheProfile& profile, const Frame& frame, int around = 24,
                                         int along = 16);
std::vector<engine::Vector3> EllipsoidPoints(engine::Vector3 centre, engine::Vector3 radii, int around = 20,
                                             int along = 12);

}  // namespace brittle
