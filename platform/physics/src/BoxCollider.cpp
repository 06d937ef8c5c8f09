/*
 * Turns a box's local size and its object's scale into half extents: size 2 at scale -3 gives 3.
 * NaN sizes are refused too.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace engine {

bool BoxCollider::DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const {
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        error = "box collider size must be > 0 on every axis";
        return false;
    }
    desc.shape = ColliderShape::Box;
    desc.halfExtents = 0.5f * size * glm::abs(scale);
    return true;
}

}  // namespace engine
