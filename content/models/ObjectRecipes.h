#pragma once
// The recipe of each breakable object of the catalogue. Internal to content/models; the registry in
// ObjectModels.cpp calls each once and caches the result.

#include "content/models/ModelBuilder.h"
#include "content/models/ObjectModel.h"

namespace brittle {

ObjectModel BuildPiggyBank();
ObjectModel BuildVase();
ObjectModel BuildAmphora();
ObjectModel BuildTeapot();
ObjectModel BuildBoxWooden();
ObjectModel BuildBarrel();
ObjectModel BuildChest();
ObjectModel BuildChristmasTreeToy();
ObjectModel BuildFlacon();
ObjectModel BuildLantern();
ObjectModel BuildColumnAntique();
ObjectModel BuildBell();

// Shared helpers of the recipes.
namespace recipe {

// A point on an axis-aligned ellipsoid seen from its centre along dir, with the outward normal there.
struct EllipsoidSurface {
    engine::Vector3 centre, radii;
    engine::Vector3 Point(engine::Vector3 dir) const;
    engine::Vector3 Normal(engine::Vector3 p) const;
};

// A flat lens lying on a surface at p with normal n (eyes, rivets, nostrils): radius r, raised by lift,
// height h.
std::vector<engine::Vector3> LensPoints(engine::Vector3 p, engine::Vector3 n, float rx, float ry, float lift,
                                        float h);
// A tube along a path (a handle, a spout, a hook): the convex hull of the rings between path points a and b.
std::vector<engine::Vector3> TubeSegmentPoints(const std::vector<engine::Vector3>& path,
                                               const std::vector<float>& radius, size_t a, size_t b,
                                               int sides = 10);
// Adds a tube along the path cut into segments of `per` path steps each.
int AddTube(ModelBuilder& b, const std::vector<engine::Vector3>& path, const std::vector<float>& radius,
            size_t per, const PieceStyle& style);
// A quadratic or cubic Bezier curve sampled at n + 1 points.
std::vector<engine::Vector3> Bezier(const std::vector<engine::Vector3>& controls, int n);
// Seeds for Voronoi cuts of a box: jittered points on a grid of nx * ny * nz cells.
std::vector<engine::Vector3> GridSeeds(Rng& rng, engine::Vector3 lo, engine::Vector3 hi, int nx, int ny,
                                       int nz, float jitter = 0.35f);
// Smooth step from 0 at a to 1 at b.
float Smooth(float a, float b, float x);
engine::Color Mul(engine::Color c, float k);
engine::Color Mix(engine::Color a, engine::Color b, float t);

}  // namespace recipe
}  // namespace brittle
