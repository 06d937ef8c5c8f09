#include "content/models/PieceContacts.h"

#include <algorithm>

#include "platform/geometry/ConvexHull.h"

namespace brittle {

using engine::Vector3;

namespace {

constexpr float kFaceTolerance =
    2e-4f;  // units: how far a piece's corners may stand above its faces (as built)

struct Shape {
    std::vector<Vector3> corners;           // of its mesh, in the model's frame
    std::vector<engine::HullPlane> planes;  // of its mesh's triangles, outward, in the model's frame
    Vector3 lo{0}, hi{0};
};

// The piece's mesh is the hull of its points (every triangle wound counter-clockwise seen from outside),
// so its triangles give the planes at once: building the hull again would cost more than all the rest.
Shape ShapeOf(const PieceModel& piece) {
    Shape shape;
    const engine::MeshData& mesh = piece.mesh;
    if (mesh.positions.empty()) return shape;
    shape.corners.reserve(mesh.positions.size());
    for (const Vector3& p : mesh.positions) shape.corners.push_back(piece.position + p);
    shape.lo = shape.hi = shape.corners.front();
    for (const Vector3& p : shape.corners) {
        shape.lo = glm::min(shape.lo, p);
        shape.hi = glm::max(shape.hi, p);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = shape.corners[mesh.indices[t]], b = shape.corners[mesh.indices[t + 1]],
                      c = shape.corners[mesh.indices[t + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-12f) continue;
        engine::HullPlane plane{n / length, 0};
        plane.distance = glm::dot(plane.normal, a);
        // A sliver's normal is rounding more than direction: a sliver's plane with corners of its own piece
        // above it is no face of the piece.
        const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        bool face = length >= 1e-2f * longest * longest;
        if (!face) {
            float above = 0;
            for (const Vector3& p : shape.corners)
                above = std::max(above, glm::dot(plane.normal, p) - plane.distance);
            face = above <= kFaceTolerance;
        }
        if (face) shape.planes.push_back(plane);
    }
    return shape;
}

// True when a face of `a` has every corner of `b` more than `tolerance` beyond its plane.
bool FaceSeparates(const Shape& a, const Shape& b, float tolerance) {
    for (const engine::HullPlane& plane : a.planes) {
        const float limit = plane.distance + tolerance;
        bool apart = true;
        for (const Vector3& p : b.corners) {
            if (glm::dot(plane.normal, p) <= limit) {
                apart = false;
                break;
            }
        }
        if (apart) return true;
    }
    return false;
}

// Convex shapes within `tolerance` of each other: no face of either separates them by more. (Shapes apart
// only across an edge of each would count as touching; cut pieces meet face to face, so that does not
// arise between them, and an edge that close is as good as a contact.)
bool Touch(const Shape& a, const Shape& b, float tolerance) {
    if (a.corners.empty() || b.corners.empty()) return false;
    for (int k = 0; k < 3; ++k)
        if (a.lo[k] - tolerance > b.hi[k] || b.lo[k] - tolerance > a.hi[k]) return false;
    return !FaceSeparates(a, b, tolerance) && !FaceSeparates(b, a, tolerance);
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
        contacts.onGround[i] = !shapes[i].corners.empty() && shapes[i].lo.y <= tolerance;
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
