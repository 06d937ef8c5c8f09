/*
 * Turns a capsule's local radius, height and axis into a world-scaled shape, refusing bad sizes.
 */
#include "CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool CapsuleCollider::DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const {
    if (!(radius > 0) || !(height >= 0)) {
        error = "capsule collider needs a radius > 0 and a height >= 0";
        return false;
    }
    const Vector3 s = glm::abs(scale);
    float along = s.y, across = std::max(s.x, s.z);
    if (direction == Axis::X) along = s.x, across = std::max(s.y, s.z);
    if (direction == Axis::Z) along = s.z, across = std::max(s.x, s.y);
    desc.shape = ColliderShape::Capsule;
    desc.radius = radius * across;
    // Radius 0.5 and height 2 along Y at scale (3, 1, 1): the radius becomes 1.5 and the height
    // rises from 2 to 3.
    desc.height = std::max(height * along, 2 * desc.radius);
    desc.axis = direction;
    return true;
}

}  // namespace engine
