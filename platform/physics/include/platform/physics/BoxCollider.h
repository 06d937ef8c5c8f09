#pragma once
// A box around `center`, `size` long along the object's local axes (before scaling).

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 size{1.f};  // full edge lengths in local units, each > 0

protected:
    bool DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const override;
};

}  // namespace engine
