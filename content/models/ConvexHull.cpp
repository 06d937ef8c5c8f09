#include "content/models/ConvexHull.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace brittle {

namespace {

using DVec = glm::dvec3;

struct Face {
    int v[3];
    int n[3];  // the face across edge v[i] -> v[i + 1]
    DVec normal;
    double offset;
    std::vector<int> outside;  // points above this face, waiting to be added
    bool alive = true;
};

class Quickhull {
public:
    Quickhull(const std::vector<DVec>& points, double eps)
        : mPoints(points), mEps(eps), mStart(points.size(), -1), mEnd(points.size(), -1), mStamp(points.size(), 0) {}

    std::string Run() {
        std::string error = BuildSimplex();
        if (!error.empty()) return error;
        // Each round adds one point as a corner and removes at least one face; a bound guards against a loop
        // that rounding could cause on adversarial input.
        const size_t maxRounds = mPoints.size() * 4 + 64;
        size_t rounds = 0;
        while (!mPending.empty()) {
            int f = mPending.back();
            if (!mFaces[size_t(f)].alive || mFaces[size_t(f)].outside.empty()) {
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
    double Distance(const Face& f, int p) const { return glm::dot(f.normal, mPoints[size_t(p)]) - f.offset; }
    Face& F(int i) { return mFaces[size_t(i)]; }

    int AddFace(int a, int b, int c) {
        Face f;
        f.v[0] = a;
        f.v[1] = b;
        f.v[2] = c;
        f.n[0] = f.n[1] = f.n[2] = -1;
        const DVec &pa = mPoints[size_t(a)], &pb = mPoints[size_t(b)], &pc = mPoints[size_t(c)];
        DVec n = glm::cross(pb - pa, pc - pa);
        double len = glm::length(n);
        f.normal = len > 0 ? n / len : DVec(0);
        f.offset = glm::dot(f.normal, (pa + pb + pc) / 3.0);
        mFaces.push_back(std::move(f));
        mVisited.push_back(0);
        return int(mFaces.size()) - 1;
    }

    std::string BuildSimplex() {
        const int n = int(mPoints.size());
        auto P = [&](int i) -> const DVec& { return mPoints[size_t(i)]; };
        // Two extreme points along the axis of largest spread.
        int ext[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 1; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                if (P(i)[a] < P(ext[a * 2])[a]) ext[a * 2] = i;
                if (P(i)[a] > P(ext[a * 2 + 1])[a]) ext[a * 2 + 1] = i;
            }
        int i0 = ext[0], i1 = ext[1];
        double best = -1;
        for (int a = 0; a < 3; ++a) {
            double d = glm::length(P(ext[a * 2 + 1]) - P(ext[a * 2]));
            if (d > best) best = d, i0 = ext[a * 2], i1 = ext[a * 2 + 1];
        }
        if (best <= mEps) return "all points coincide";
        // The point farthest from the line i0-i1.
        DVec dir = glm::normalize(P(i1) - P(i0));
        int i2 = -1;
        best = mEps;
        for (int i = 0; i < n; ++i) {
            DVec w = P(i) - P(i0);
            double d = glm::length(w - dir * glm::dot(w, dir));
            if (d > best) best = d, i2 = i;
        }
        if (i2 < 0) return "all points lie on one line";
        // The point farthest from the plane i0-i1-i2.
        DVec pn = glm::normalize(glm::cross(P(i1) - P(i0), P(i2) - P(i0)));
        int i3 = -1;
        best = mEps;
        for (int i = 0; i < n; ++i) {
            double d = std::abs(glm::dot(P(i) - P(i0), pn));
            if (d > best) best = d, i3 = i;
        }
        if (i3 < 0) return "all points lie on one plane";

        const int tet[4][4] = {{i0, i1, i2, i3}, {i0, i3, i1, i2}, {i1, i3, i2, i0}, {i2, i3, i0, i1}};
        for (const auto& t : tet) {
            int a = t[0], b = t[1], c = t[2];
            DVec nrm = glm::cross(P(b) - P(a), P(c) - P(a));
            if (glm::dot(nrm, P(t[3]) - P(a)) > 0) std::swap(b, c);
            AddFace(a, b, c);
        }
        // Neighbours of the tetrahedron's faces: the face that has each edge reversed.
        for (int f = 0; f < 4; ++f)
            for (int i = 0; i < 3; ++i)
                for (int g = 0; g < 4; ++g)
                    for (int j = 0; j < 3; ++j)
                        if (F(g).v[j] == F(f).v[(i + 1) % 3] && F(g).v[(j + 1) % 3] == F(f).v[i]) F(f).n[i] = g;
        for (int i = 0; i < n; ++i) {
            if (i == i0 || i == i1 || i == i2 || i == i3) continue;
            Assign(i, 0, 4);
        }
        for (int f = 0; f < 4; ++f) mPending.push_back(f);
        return {};
    }

    // Gives point p to the face among [from, to) it lies farthest above, if any.
    void Assign(int p, int from, int to) {
        int bestFace = -1;
        double best = mEps;
        for (int f = from; f < to; ++f) {
            if (!F(f).alive) continue;
            double d = Distance(F(f), p);
            if (d > best) best = d, bestFace = f;
        }
        if (bestFace >= 0) F(bestFace).outside.push_back(p);
    }

    struct HorizonEdge {
        int a, b;     // in the winding of the seen face
        int face;     // the unseen face across it
        int edge;     // that face's edge b -> a
    };

    bool AddPoint(int start) {
        int eye = F(start).outside[0];
        double far = Distance(F(start), eye);
        for (int p : F(start).outside) {
            double d = Distance(F(start), p);
            if (d > far) far = d, eye = p;
        }
        // Faces the eye sees, grown from the start face across edges. Any face the eye is above goes, however
        // slightly: a tolerance here could split the seen faces into islands and leave a dent. The tolerance
        // only decides which points count as outside.
        ++mMark;
        std::vector<int> visible{start}, stack{start};
        mVisited[size_t(start)] = mMark;
        while (!stack.empty()) {
            int f = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i) {
                int g = F(f).n[i];
                if (mVisited[size_t(g)] == mMark) continue;
                if (Distance(F(g), eye) > 0) {
                    mVisited[size_t(g)] = mMark;
                    visible.push_back(g);
                    stack.push_back(g);
                }
            }
        }
        auto seen = [&](int g) { return mVisited[size_t(g)] == mMark; };
        // Rounding can leave a face the eye barely misses surrounded by faces it sees; such a face goes too,
        // so that the seen faces form one patch with a single horizon loop.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < visible.size(); ++k)
                for (int i = 0; i < 3; ++i) {
                    int g = F(visible[k]).n[i];
                    if (seen(g)) continue;
                    if (seen(F(g).n[0]) && seen(F(g).n[1]) && seen(F(g).n[2])) {
                        if (Distance(F(g), eye) < -mEps) return false;  // not rounding: a real contradiction
                        mVisited[size_t(g)] = mMark;
                        visible.push_back(g);
                        grew = true;
                    }
                }
        }
        std::vector<HorizonEdge> horizon;
        for (int f : visible)
            for (int i = 0; i < 3; ++i) {
                int g = F(f).n[i];
                if (seen(g)) continue;
                int a = F(f).v[i], b = F(f).v[(i + 1) % 3];
                int j = 0;
                while (j < 3 && !(F(g).v[j] == b && F(g).v[(j + 1) % 3] == a)) ++j;
                if (j == 3) return false;
                horizon.push_back({a, b, g, j});
            }
        // A horizon that passes a corner twice would give a torn surface: give up on this attempt.
        for (const auto& h : horizon) {
            if (mStamp[size_t(h.a)] == mMark) return false;
            mStamp[size_t(h.a)] = mMark;
        }
        std::vector<int> orphans;
        for (int f : visible) {
            for (int p : F(f).outside)
                if (p != eye) orphans.push_back(p);
            F(f).outside.clear();
            F(f).outside.shrink_to_fit();
            F(f).alive = false;
        }
        // New faces (a, b, eye) in a fan; each meets its neighbours in the fan at b and at a.
        int first = int(mFaces.size());
        for (const auto& h : horizon) {
            int k = AddFace(h.a, h.b, eye);
            F(k).n[0] = h.face;
            F(h.face).n[h.edge] = k;
            mStart[size_t(h.a)] = k;
            mEnd[size_t(h.b)] = k;
        }
        int last = int(mFaces.size());
        for (int k = first; k < last; ++k) {
            F(k).n[1] = mStart[size_t(F(k).v[1])];  // the face (b, c, eye) has the edge eye -> b
            F(k).n[2] = mEnd[size_t(F(k).v[0])];    // the face (x, a, eye) has the edge a -> eye
        }
        for (int p : orphans) Assign(p, first, last);
        for (int f = first; f < last; ++f)
            if (!F(f).outside.empty()) mPending.push_back(f);
        return true;
    }

    const std::vector<DVec>& mPoints;
    double mEps;
    std::vector<Face> mFaces;
    std::vector<int> mPending;
    std::vector<int> mVisited;  // per face: mMark when seen by the current eye
    std::vector<int> mStart, mEnd, mStamp;  // per point: the new face starting / ending there; horizon mark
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

    // Exactly coplanar samples (the flat faces of a cut piece) defeat rounding, so the hull is built over the
    // points moved by a tiny deterministic amount, far below the tolerance; the result keeps the original
    // coordinates. Should rounding still tear the surface, another set of offsets is tried.
    std::vector<DVec> work = pts;
    std::string error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            uint64_t state = 0x2545F4914F6CDD1Dull * uint64_t(attempt + 1);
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
