#pragma once
// A sphere around `center`. A non-uniformly scaled object keeps a sphere, of its largest axis scale.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;  // local units, > 0

protected:
    bool DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const override;
};

}  // namespace engine
