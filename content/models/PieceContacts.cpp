#include "content/models/PieceContacts.h"

#include <algorithm>
#include <limits>

#include "platform/geometry/ConvexHull.h"

namespace brittle {

using engine::Vector3;

namespace {

struct Shape {
    std::vector<Vector3> points;  // in the model's frame
    std::vector<Vector3> axes;    // outward normals of its faces
    Vector3 lo{0}, hi{0};
};

Shape ShapeOf(const PieceModel& piece) {
    Shape shape;
    shape.points.reserve(piece.mesh.positions.size());
    for (const Vector3& p : piece.mesh.positions) shape.points.push_back(piece.position + p);
    shape.lo = Vector3(std::numeric_limits<float>::max());
    shape.hi = Vector3(std::numeric_limits<float>::lowest());
    for (const Vector3& p : shape.points) {
        shape.lo = glm::min(shape.lo, p);
        shape.hi = glm::max(shape.hi, p);
    }
    const engine::ConvexHullResult hull = engine::BuildConvexHull(shape.points);
    if (hull.Ok())
        for (const engine::HullPlane& plane : hull.hull.FacePlanes()) shape.axes.push_back(plane.normal);
    return shape;
}

// The gap between the two shapes along `axis`: positive when they are that far apart along it.
float GapAlong(const Shape& a, const Shape& b, Vector3 axis) {
    float aMax = std::numeric_limits<float>::lowest(), bMin = std::numeric_limits<float>::max();
    for (const Vector3& p : a.points) aMax = std::max(aMax, glm::dot(p, axis));
    for (const Vector3& p : b.points) bMin = std::min(bMin, glm::dot(p, axis));
    return bMin - aMax;
}

// Convex shapes within `tolerance` of each other: no face of either separates them by more. (Shapes apart
// only across an edge of each would count as touching; cut pieces meet face to face, so that does not
// arise between them, and an edge that close is as good as a contact.)
bool Touch(const Shape& a, const Shape& b, float tolerance) {
    for (int k = 0; k < 3; ++k)
        if (a.lo[k] - tolerance > b.hi[k] || b.lo[k] - tolerance > a.hi[k]) return false;
    for (const Vector3& axis : a.axes)
        if (GapAlong(a, b, axis) > tolerance) return false;
    for (const Vector3& axis : b.axes)
        if (GapAlong(b, a, axis) > tolerance) return false;
    return true;
}

}  // namespace

PieceContacts FindPieceContacts(const std::vector<PieceModel>& pieces, float tolerance) {
    PieceContacts contacts;
    const size_t n = pieces.size();
    contacts.neighbours.resize(n);
    contacts.onGround.resize(n, false);
    std::vector<Shape> shapes;
    shapes.reserve(n);
    for (const PieceModel& piece : pieces) shapes.push_back(ShapeOf(piece));
    for (size_t i = 0; i < n; ++i) {
        contacts.onGround[i] = !shapes[i].points.empty() && shapes[i].lo.y <= tolerance;
        for (size_t j = i + 1; j < n; ++j) {
            if (!Touch(shapes[i], shapes[j], tolerance)) continue;
            contacts.neighbours[i].push_back(int(j));
            contacts.neighbours[j].push_back(int(i));
        }
    }
    for (auto& list : contacts.neighbours) std::sort(list.begin(), list.end());
    return contacts;
}

}  // namespace brittle
