#include "content/models/ConvexHull.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace brittle {

namespace {

using DVec = glm::dvec3;

struct Face {
    int v[3];
    DVec normal;
    double offset;
    std::vector<int> outside;  // points above this face, waiting to be added
    bool alive = true;
};

uint64_t EdgeKey(int a, int b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

class Quickhull {
public:
    Quickhull(const std::vector<DVec>& points, double eps) : mPoints(points), mEps(eps) {}

    std::string Run() {
        std::string error = BuildSimplex();
        if (!error.empty()) return error;
        // Each round adds one point as a corner and removes at least one face; a bound guards against a loop
        // that rounding could cause on adversarial input.
        const size_t maxRounds = mPoints.size() * 4 + 64;
        size_t rounds = 0;
        while (!mPending.empty()) {
            int f = mPending.back();
            if (!mFaces[f].alive || mFaces[f].outside.empty()) {
                mPending.pop_back();
                continue;
            }
            if (++rounds > maxRounds) return "the hull did not converge";
            if (!AddPoint(f)) return "rounding tore the hull";
        }
        return {};
    }

    const std::vector<Face>& Faces() const { return mFaces; }

private:
    double Distance(const Face& f, int p) const { return glm::dot(f.normal, mPoints[p]) - f.offset; }

    int AddFace(int a, int b, int c) {
        Face f;
        f.v[0] = a;
        f.v[1] = b;
        f.v[2] = c;
        DVec n = glm::cross(mPoints[b] - mPoints[a], mPoints[c] - mPoints[a]);
        double len = glm::length(n);
        f.normal = len > 0 ? n / len : DVec(0);
        f.offset = glm::dot(f.normal, (mPoints[a] + mPoints[b] + mPoints[c]) / 3.0);
        int id = int(mFaces.size());
        mFaces.push_back(std::move(f));
        mEdges[EdgeKey(a, b)] = id;
        mEdges[EdgeKey(b, c)] = id;
        mEdges[EdgeKey(c, a)] = id;
        return id;
    }

    void RemoveFace(int id) {
        Face& f = mFaces[id];
        f.alive = false;
        for (int i = 0; i < 3; ++i) {
            auto it = mEdges.find(EdgeKey(f.v[i], f.v[(i + 1) % 3]));
            if (it != mEdges.end() && it->second == id) mEdges.erase(it);
        }
    }

    std::string BuildSimplex() {
        const int n = int(mPoints.size());
        // Two extreme points along the axis of largest spread.
        int ext[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 1; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                if (mPoints[i][a] < mPoints[ext[a * 2]][a]) ext[a * 2] = i;
                if (mPoints[i][a] > mPoints[ext[a * 2 + 1]][a]) ext[a * 2 + 1] = i;
            }
        int i0 = ext[0], i1 = ext[1];
        double best = -1;
        for (int a = 0; a < 3; ++a) {
            double d = glm::length(mPoints[ext[a * 2 + 1]] - mPoints[ext[a * 2]]);
            if (d > best) best = d, i0 = ext[a * 2], i1 = ext[a * 2 + 1];
        }
        if (best <= mEps) return "all points coincide";
        // The point farthest from the line i0-i1.
        DVec dir = glm::normalize(mPoints[i1] - mPoints[i0]);
        int i2 = -1;
        best = mEps;
        for (int i = 0; i < n; ++i) {
            DVec w = mPoints[i] - mPoints[i0];
            double d = glm::length(w - dir * glm::dot(w, dir));
            if (d > best) best = d, i2 = i;
        }
        if (i2 < 0) return "all points lie on one line";
        // The point farthest from the plane i0-i1-i2.
        DVec pn = glm::normalize(glm::cross(mPoints[i1] - mPoints[i0], mPoints[i2] - mPoints[i0]));
        int i3 = -1;
        best = mEps;
        for (int i = 0; i < n; ++i) {
            double d = std::abs(glm::dot(mPoints[i] - mPoints[i0], pn));
            if (d > best) best = d, i3 = i;
        }
        if (i3 < 0) return "all points lie on one plane";

        const int tet[4][4] = {{i0, i1, i2, i3}, {i0, i3, i1, i2}, {i1, i3, i2, i0}, {i2, i3, i0, i1}};
        int first = int(mFaces.size());
        for (const auto& t : tet) {
            int a = t[0], b = t[1], c = t[2];
            DVec nrm = glm::cross(mPoints[b] - mPoints[a], mPoints[c] - mPoints[a]);
            if (glm::dot(nrm, mPoints[t[3]] - mPoints[a]) > 0) std::swap(b, c);
            AddFace(a, b, c);
        }
        for (int i = 0; i < n; ++i) {
            if (i == i0 || i == i1 || i == i2 || i == i3) continue;
            Assign(i, first, first + 4);
        }
        for (int f = first; f < first + 4; ++f) mPending.push_back(f);
        return {};
    }

    // Gives point p to the face among [from, to) it lies farthest above, if any.
    void Assign(int p, int from, int to) {
        int bestFace = -1;
        double best = mEps;
        for (int f = from; f < to; ++f) {
            if (!mFaces[f].alive) continue;
            double d = Distance(mFaces[f], p);
            if (d > best) best = d, bestFace = f;
        }
        if (bestFace >= 0) mFaces[bestFace].outside.push_back(p);
    }

    bool AddPoint(int start) {
        Face& sf = mFaces[start];
        int eye = sf.outside[0];
        double far = Distance(sf, eye);
        for (int p : sf.outside) {
            double d = Distance(sf, p);
            if (d > far) far = d, eye = p;
        }
        // Faces the eye sees, grown from the start face across edges; the horizon is every edge between a
        // seen face and an unseen one, kept in the seen face's winding.
        ++mMark;
        if (mVisited.size() < mFaces.size()) mVisited.resize(mFaces.size() * 2, 0);
        std::vector<int> visible{start}, stack{start};
        std::vector<std::pair<int, int>> horizon;
        mVisited[start] = mMark;
        while (!stack.empty()) {
            int f = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i) {
                int a = mFaces[f].v[i], b = mFaces[f].v[(i + 1) % 3];
                auto it = mEdges.find(EdgeKey(b, a));
                if (it == mEdges.end()) continue;
                int g = it->second;
                if (mVisited[g] == mMark) continue;
                // Any face the eye is above goes, however slightly: a tolerance here could split the seen
                // faces into islands and leave a dent. The tolerance only decides which points count as outside.
                if (Distance(mFaces[g], eye) > 0) {
                    mVisited[g] = mMark;
                    visible.push_back(g);
                    stack.push_back(g);
                } else {
                    horizon.emplace_back(a, b);
                }
            }
        }
        // Rounding can leave a face the eye barely misses surrounded by faces it sees; such a face goes too,
        // so that the seen faces form one patch with a single horizon loop.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t h = 0; h < horizon.size(); ++h) {
                auto [a, b] = horizon[h];
                auto it = mEdges.find(EdgeKey(b, a));
                if (it == mEdges.end() || mVisited[it->second] == mMark) continue;
                int g = it->second;
                int seen = 0;
                for (int i = 0; i < 3; ++i) {
                    auto n = mEdges.find(EdgeKey(mFaces[g].v[(i + 1) % 3], mFaces[g].v[i]));
                    if (n != mEdges.end() && mVisited[n->second] == mMark) ++seen;
                }
                if (seen == 3) {
                    mVisited[g] = mMark;
                    visible.push_back(g);
                    grew = true;
                }
            }
            if (grew) {
                horizon.clear();
                for (int f : visible)
                    for (int i = 0; i < 3; ++i) {
                        int a = mFaces[f].v[i], b = mFaces[f].v[(i + 1) % 3];
                        auto it = mEdges.find(EdgeKey(b, a));
                        if (it != mEdges.end() && mVisited[it->second] != mMark) horizon.emplace_back(a, b);
                    }
            }
        }
        // A horizon that passes a corner twice would give a torn surface: give up on this attempt.
        std::unordered_map<int, int> starts;
        for (auto [a, b] : horizon)
            if (++starts[a] > 1) return false;
        std::vector<int> orphans;
        for (int f : visible) {
            for (int p : mFaces[f].outside)
                if (p != eye) orphans.push_back(p);
            mFaces[f].outside.clear();
            mFaces[f].outside.shrink_to_fit();
        }
        for (int f : visible) RemoveFace(f);
        int first = int(mFaces.size());
        for (auto [a, b] : horizon) AddFace(a, b, eye);
        int last = int(mFaces.size());
        for (int p : orphans) Assign(p, first, last);
        for (int f = first; f < last; ++f)
            if (!mFaces[f].outside.empty()) mPending.push_back(f);
        if (mVisited.size() < mFaces.size()) mVisited.resize(mFaces.size() * 2, 0);
        return true;
    }

    const std::vector<DVec>& mPoints;
    double mEps;
    std::vector<Face> mFaces;
    std::unordered_map<uint64_t, int> mEdges;  // directed edge -> the face that has it in its winding
    std::vector<int> mPending;
    std::vector<int> mVisited;
    int mMark = 0;
};

ConvexHull Collect(const Quickhull& qh, std::span<const engine::Vector3> points, ConvexHull hull);

}  // namespace

ConvexHull BuildConvexHull(std::span<const engine::Vector3> points, float tolerance) {
    ConvexHull hull;
    if (points.size() < 4) {
        hull.error = "fewer than four points";
        return hull;
    }
    std::vector<DVec> pts(points.size());
    double maxAbs = 0;
    DVec lo(DBL_MAX), hi(-DBL_MAX);
    for (size_t i = 0; i < points.size(); ++i) {
        pts[i] = DVec(points[i]);
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y) || !std::isfinite(pts[i].z)) {
            hull.error = "a point is not finite";
            return hull;
        }
        lo = glm::min(lo, pts[i]);
        hi = glm::max(hi, pts[i]);
        maxAbs = std::max({maxAbs, std::abs(pts[i].x), std::abs(pts[i].y), std::abs(pts[i].z)});
    }
    // Float input carries about 1e-7 relative error; the automatic tolerance sits well above it.
    double eps = std::max(3.0 * double(FLT_EPSILON) * maxAbs, 1e-6 * glm::length(hi - lo));
    eps = std::max(eps, double(tolerance));
    hull.tolerance = float(eps);

    // Exactly coplanar samples (flat faces of a cut piece) can defeat rounding; a second attempt moves every
    // point by a tiny deterministic amount, far below the tolerance, and keeps the original coordinates.
    std::vector<DVec> work = pts;
    std::string error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            uint64_t state = 0x2545F4914F6CDD1Dull * uint64_t(attempt);
            double amount = eps * 0.05;
            for (size_t i = 0; i < pts.size(); ++i)
                for (int a = 0; a < 3; ++a) {
                    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
                    work[i][a] = pts[i][a] + amount * (double(state >> 11) / double(1ull << 53) - 0.5);
                }
        }
        Quickhull qh(work, eps);
        error = qh.Run();
        if (error.empty()) return Collect(qh, points, std::move(hull));
        if (error.rfind("all points", 0) == 0) break;  // degenerate input stays degenerate
    }
    hull.error = error;
    return hull;
}

namespace {
ConvexHull Collect(const Quickhull& qh, std::span<const engine::Vector3> points, ConvexHull hull) {
    std::vector<int> remap(points.size(), -1);
    for (const Face& f : qh.Faces()) {
        if (!f.alive) continue;
        for (int i = 0; i < 3; ++i) {
            int p = f.v[i];
            if (remap[p] < 0) {
                remap[p] = int(hull.vertices.size());
                hull.vertices.push_back(points[p]);
                hull.sourceIndex.push_back(p);
            }
            hull.indices.push_back(uint32_t(remap[p]));
        }
        hull.planeNormals.push_back(engine::Vector3(f.normal));
        hull.planeOffsets.push_back(float(f.offset));
    }
    hull.ok = true;
    return hull;
}
}  // namespace

float MaxDistanceOutside(const ConvexHull& hull, std::span<const engine::Vector3> points) {
    float worst = -FLT_MAX;
    for (size_t f = 0; f < hull.planeNormals.size(); ++f)
        for (const auto& p : points) worst = std::max(worst, glm::dot(hull.planeNormals[f], p) - hull.planeOffsets[f]);
    return worst;
}

}  // namespace brittle
