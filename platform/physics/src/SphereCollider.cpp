/*
 * Describes a sphere for the physics world, refusing a radius that is not above zero, NaN
 * included.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool SphereCollider::DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const {
    if (!(radius > 0)) {
        error = "sphere collider radius must be > 0";
        return false;
    }
    const Vector3 s = glm::abs(scale);
    desc.shape = ColliderShape::Sphere;
    // The largest axis wins, so the sphere stays round: radius 0.5 under scale (1, -3, 2) gives
    // 1.5.
    desc.radius = radius * std::max({s.x, s.y, s.z});
    return true;
}

}  // namespace engine
