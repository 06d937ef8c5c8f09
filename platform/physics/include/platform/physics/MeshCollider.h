#pragma once
// A convex collider from a mesh: the convex hull of the mesh's positions (a piece of a breakable object
// is cut convex, so its hull is its shape). Only convex mesh colliders exist.
//
// SetMesh builds the hull at once, so a template builder learns right away whether the mesh can collide:
// a mesh with fewer than four points, or points that all lie in one plane, on one line or on one spot,
// yields no hull. Then the collider logs "<object path>: mesh yields no convex hull (<why>)", hasConvexHull()
// reads false, and the collider never enters the world. The hull's corners are shared by every copy that
// Instantiate makes.

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/MeshData.h"

namespace engine {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    // Call on an object (after AddComponent). Replaces the shape; a collider in the world takes the new
    // shape when it is enabled again.
    void SetMesh(const MeshData& mesh);
    // True once SetMesh was given a mesh with a convex hull.
    bool hasConvexHull() const { return mHull != nullptr; }
    // Why the last mesh gave no hull; empty when it gave one or none was set.
    const std::string& hullError() const { return mHullError; }
    // The hull's corners in the object's local frame (empty without a hull).
    const std::vector<Vector3>& hullPoints() const;

protected:
    bool DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const override;

private:
    std::shared_ptr<const std::vector<Vector3>> mHull;
    std::string mHullError;
};

}  // namespace engine
