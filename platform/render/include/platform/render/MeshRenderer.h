#pragma once
// MeshRenderer: draws its object's MeshFilter mesh with a material, on the object's layer, for every camera
// whose culling mask has that layer. Without a mesh it draws nothing; without a material it draws the
// engine's plain white lit material.
//
// Shared and own materials, as a game engine has them:
//   sharedMaterial       the material asset itself: setting a colour on it changes every renderer that uses
//   it material()           the renderer's own copy, made from the shared material on first access; from then
//   on
//                        sharedMaterial() is that copy too, and changes to it touch this renderer only
//   SetMaterial(m)       the renderer gets its own copy of m
//   SetSharedMaterial(m) the renderer uses m itself (and drops its own copy)
// Instantiate gives a copied renderer its own copy of an own material, and shares a shared one.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) : mMaterial(std::move(material)) {}
    MeshRenderer(const MeshRenderer& other);

    bool castShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Never null: with no material at all, the own copy starts as a plain white lit material.
    const std::shared_ptr<Material>& material();
    void SetMaterial(const std::shared_ptr<Material>& material);
    bool hasOwnMaterial() const { return mOwnMaterial; }

    // World-space box of the mesh under the object's transform; an empty box at the object's position when
    // there is no mesh.
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> mMaterial;
    bool mOwnMaterial = false;
};

}  // namespace engine
