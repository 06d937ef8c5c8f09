/*
 * Builds a convex hull once per mesh and hands its points, scaled by the object, to the
 * simulation. A failed build drops the former hull and keeps the error.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/geometry/ConvexHull.h"

namespace engine {

void MeshCollider::SetMesh(const MeshData& mesh) {
    ConvexHullResult built = BuildConvexHull(mesh.positions);
    if (!built.Ok()) {
        mHull.reset();
        // A kept error makes DescribeShape fail without a message of its own, so the simulation
        // does not log the same failure again.
        mHullError = built.error;
        Log::Error("{}: mesh yields no convex hull ({})", ObjectPath(), built.error);
        return;
    }
    mHullError.clear();
    mHull = std::make_shared<const std::vector<Vector3>>(std::move(built.hull.vertices));
}

// The shared empty vector lets this return a reference even when there is no hull.
const std::vector<Vector3>& MeshCollider::hullPoints() const {
    static const std::vector<Vector3> kNone;
    return mHull ? *mHull : kNone;
}

bool MeshCollider::DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const {
    if (!mHull) {
        if (mHullError.empty())
            error = "mesh collider has no mesh";  // a mesh without a hull was told at SetMesh
        return false;
    }
    desc.shape = ColliderShape::ConvexHull;
    desc.points.resize(mHull->size());
    for (size_t i = 0; i < mHull->size(); ++i) desc.points[i] = (*mHull)[i] * scale;
    return true;
}

}  // namespace engine
