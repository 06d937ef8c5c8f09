/*
 * Ties a material to an object's mesh and keeps the enabled component in the render registry. The
 * material stays shared until material() or SetMaterial makes a private copy; mOwnMaterial records
 * which it is, so edits through material() do not reach other objects.
 */
#include "platform/render/MeshRenderer.h"

#include "RenderRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      castShadows(other.castShadows),
      mMaterial(other.mMaterial),
      mOwnMaterial(other.mOwnMaterial) {
    // A private material is copied again, or editing one object would change both; a shared one
    // stays shared.
    if (mOwnMaterial && mMaterial) mMaterial = std::make_shared<Material>(*mMaterial);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    mMaterial = std::move(material);
    mOwnMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!mOwnMaterial) {
        mMaterial = mMaterial ? std::make_shared<Material>(*mMaterial) : std::make_shared<Material>("Lit");
        mOwnMaterial = true;
    }
    return mMaterial;
}

void MeshRenderer::SetMaterial(const std::shared_ptr<Material>& material) {
    mMaterial = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Lit");
    mOwnMaterial = true;
}

Bounds MeshRenderer::bounds() const {
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!filter || !filter->sharedMesh) {
        Vector3 p = transform().position();
        return {p, p};
    }
    return TransformBounds(filter->sharedMesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    detail::RenderRegistry::Get().renderers.Add(this);
}

void MeshRenderer::OnDisable() {
    detail::RenderRegistry::Get().renderers.Remove(this);
}

}  // namespace engine
