#pragma once
// Internal to the convex hull builder: the quickhull itself, in double precision, over points that the
// builder has already checked to be finite. It keeps explicit face adjacency, so adding a point walks only
// the faces the point sees, and it never leaves a dent: any face a new corner is above goes, however
// slightly.

#include <vector>

#include "platform/core/Math.h"

namespace engine::hull {

using DVec = glm::dvec3;

struct Face {
    int v[3];                  // point indices, counter-clockwise seen from outside
    int n[3];                  // the face across edge v[i] -> v[i + 1]
    DVec normal;               // unit, outward; zero for a face of no area
    double offset;             // dot(normal, p) on the face
    std::vector<int> outside;  // points above this face, waiting to be added
    bool alive = true;
};

enum class Status {
    Ok,
    OneSpot,        // every point within the tolerance of one point
    OneLine,        // ... of one line
    OnePlane,       // ... of one plane
    NoConvergence,  // more rounds than points could need: rounding kept re-adding points
    Torn,           // rounding gave a horizon that is not one simple loop
};

class Quickhull {
public:
    // points must outlive the quickhull. eps: distance above a face within which a point counts as on it.
    Quickhull(const std::vector<DVec>& points, double eps);

    Status Run();
    // Every face ever made; the hull is the alive ones. Valid after Run returned Ok.
    const std::vector<Face>& Faces() const { return mFaces; }

private:
    struct HorizonEdge {
        int a, b;  // in the winding of the seen face
        int face;  // the unseen face across it
        int edge;  // that face's edge b -> a
    };

    double Distance(const Face& f, int p) const;
    Face& F(int i) { return mFaces[size_t(i)]; }
    int AddFace(int a, int b, int c);
    Status BuildSimplex();
    void Assign(int p, int from, int to);
    bool AddPoint(int start);

    const std::vector<DVec>& mPoints;
    double mEps;
    std::vector<Face> mFaces;
    std::vector<int> mPending;
    std::vector<int> mVisited;              // per face: mMark when seen by the current eye
    std::vector<int> mStart, mEnd, mStamp;  // per point: the new face starting / ending there; horizon mark
    int mMark = 0;
};

}  // namespace engine::hull
