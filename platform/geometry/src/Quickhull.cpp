#include "Quickhull.h"

#include <algorithm>
#include <cmath>

namespace engine::hull {

Quickhull::Quickhull(const std::vector<DVec>& points, double eps)
    : mPoints(points),
      mEps(eps),
      mStart(points.size(), -1),
      mEnd(points.size(), -1),
      mStamp(points.size(), 0) {}

Status Quickhull::Run() {
    const Status simplex = BuildSimplex();
    if (simplex != Status::Ok) return simplex;
    // Each round adds one point as a corner and removes at least one face; a bound guards against a loop that
    // rounding could cause on adversarial input.
    const size_t maxRounds = mPoints.size() * 4 + 64;
    size_t rounds = 0;
    while (!mPending.empty()) {
        const int f = mPending.back();
        if (!mFaces[size_t(f)].alive || mFaces[size_t(f)].outside.empty()) {
            mPending.pop_back();
            continue;
        }
        if (++rounds > maxRounds) return Status::NoConvergence;
        if (!AddPoint(f)) return Status::Torn;
    }
    return Status::Ok;
}

double Quickhull::Distance(const Face& f, int p) const {
    return glm::dot(f.normal, mPoints[size_t(p)]) - f.offset;
}

int Quickhull::AddFace(int a, int b, int c) {
    Face f;
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    f.n[0] = f.n[1] = f.n[2] = -1;
    const DVec &pa = mPoints[size_t(a)], &pb = mPoints[size_t(b)], &pc = mPoints[size_t(c)];
    const DVec n = glm::cross(pb - pa, pc - pa);
    const double len = glm::length(n);
    f.normal = len > 0 ? n / len : DVec(0);
    f.offset = glm::dot(f.normal, (pa + pb + pc) / 3.0);
    mFaces.push_back(std::move(f));
    mVisited.push_back(0);
    return int(mFaces.size()) - 1;
}

Status Quickhull::BuildSimplex() {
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
        const double d = glm::length(P(ext[a * 2 + 1]) - P(ext[a * 2]));
        if (d > best) best = d, i0 = ext[a * 2], i1 = ext[a * 2 + 1];
    }
    if (best <= mEps) return Status::OneSpot;
    // The point farthest from the line i0-i1.
    const DVec dir = glm::normalize(P(i1) - P(i0));
    int i2 = -1;
    best = mEps;
    for (int i = 0; i < n; ++i) {
        const DVec w = P(i) - P(i0);
        const double d = glm::length(w - dir * glm::dot(w, dir));
        if (d > best) best = d, i2 = i;
    }
    if (i2 < 0) return Status::OneLine;
    // The point farthest from the plane i0-i1-i2.
    const DVec pn = glm::normalize(glm::cross(P(i1) - P(i0), P(i2) - P(i0)));
    int i3 = -1;
    best = mEps;
    for (int i = 0; i < n; ++i) {
        const double d = std::abs(glm::dot(P(i) - P(i0), pn));
        if (d > best) best = d, i3 = i;
    }
    if (i3 < 0) return Status::OnePlane;

    const int tet[4][4] = {{i0, i1, i2, i3}, {i0, i3, i1, i2}, {i1, i3, i2, i0}, {i2, i3, i0, i1}};
    for (const auto& t : tet) {
        int a = t[0], b = t[1], c = t[2];
        const DVec nrm = glm::cross(P(b) - P(a), P(c) - P(a));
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
    return Status::Ok;
}

// Gives point p to the face among [from, to) it lies farthest above, if any.
void Quickhull::Assign(int p, int from, int to) {
    int bestFace = -1;
    double best = mEps;
    for (int f = from; f < to; ++f) {
        if (!F(f).alive) continue;
        const double d = Distance(F(f), p);
        if (d > best) best = d, bestFace = f;
    }
    if (bestFace >= 0) F(bestFace).outside.push_back(p);
}

bool Quickhull::AddPoint(int start) {
    int eye = F(start).outside[0];
    double far = Distance(F(start), eye);
    for (int p : F(start).outside) {
        const double d = Distance(F(start), p);
        if (d > far) far = d, eye = p;
    }
    // Faces the eye sees, grown from the start face across edges. Any face the eye is above goes, however
    // slightly: a tolerance here could split the seen faces into islands and leave a dent. The tolerance only
    // decides which points count as outside.
    ++mMark;
    std::vector<int> visible{start}, stack{start};
    mVisited[size_t(start)] = mMark;
    while (!stack.empty()) {
        const int f = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const int g = F(f).n[i];
            if (mVisited[size_t(g)] == mMark) continue;
            if (Distance(F(g), eye) > 0) {
                mVisited[size_t(g)] = mMark;
                visible.push_back(g);
                stack.push_back(g);
            }
        }
    }
    auto seen = [&](int g) { return mVisited[size_t(g)] == mMark; };
    // Rounding can leave a face the eye barely misses surrounded by faces it sees; such a face goes too, so
    // that the seen faces form one patch with a single horizon loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t k = 0; k < visible.size(); ++k)
            for (int i = 0; i < 3; ++i) {
                const int g = F(visible[k]).n[i];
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
            const int g = F(f).n[i];
            if (seen(g)) continue;
            const int a = F(f).v[i], b = F(f).v[(i + 1) % 3];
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
    const int first = int(mFaces.size());
    for (const auto& h : horizon) {
        const int k = AddFace(h.a, h.b, eye);
        F(k).n[0] = h.face;
        F(h.face).n[h.edge] = k;
        mStart[size_t(h.a)] = k;
        mEnd[size_t(h.b)] = k;
    }
    const int last = int(mFaces.size());
    for (int k = first; k < last; ++k) {
        F(k).n[1] = mStart[size_t(F(k).v[1])];  // the face (b, c, eye) has the edge eye -> b
        F(k).n[2] = mEnd[size_t(F(k).v[0])];    // the face (x, a, eye) has the edge a -> eye
    }
    for (int p : orphans) Assign(p, first, last);
    for (int f = first; f < last; ++f)
        if (!F(f).outside.empty()) mPending.push_back(f);
    return true;
}

}  // namespace engine::hull
