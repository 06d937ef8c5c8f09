#pragma once
// A capsule around `center`: `height` from end to end along the local axis `direction` (caps included),
// `radius` across. Scaled as a capsule: the height by the scale along its axis, the radius by the larger
// of the two other scales. A height of at most twice the radius is a sphere.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;  // local units, > 0
    float height = 2.f;   // local units, >= 0
    Axis direction = Axis::Y;

protected:
    bool DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const override;
};

}  // namespace engine
