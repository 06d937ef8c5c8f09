#pragma once
// MeshFilter: which mesh its object shows; the object's MeshRenderer draws it. The mesh is a shared asset:
// changing its data changes every object that shows it.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/MeshAsset.h"

namespace engine {

class MeshFilter : public Behaviour<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<MeshAsset> mesh) : sharedMesh(std::move(mesh)) {}

    std::shared_ptr<MeshAsset> sharedMesh;
};

}  // namespace engine
