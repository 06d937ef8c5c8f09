/*
 * Builds child objects that display model parts; AddShownParts runs AddShownPart over a whole prop
 * with one material cache, while a direct caller of AddShownPart passes its own.
 */
#include "content/layouts/ShownParts.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

engine::Ref<engine::GameObject> AddShownPart(const std::string& name, const PieceModel& part,
                                             const engine::Ref<engine::Transform>& parent,
                                             PieceMaterials& materials, const std::string& meshName) {
    auto go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(part.position);
    go->AddComponent<engine::MeshFilter>(engine::MakeMeshAsset(part.mesh, meshName));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials.For(part));
    return go;
}

void AddShownParts(const PropModel& model, const engine::Ref<engine::Transform>& parent,
                   const std::string& meshPrefix,
                   const std::function<void(const engine::Ref<engine::GameObject>&)>& dress) {
    // Made anew for each call, so parts share materials within one prop but not between two calls.
    PieceMaterials materials;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const std::string name = "Part " + std::to_string(i);
        auto go = AddShownPart(name, model.parts[i], parent, materials, meshPrefix + "/" + name);
        // The part already has its position, mesh and renderer here; an empty std::function is
        // skipped because calling it would throw.
        if (dress) dress(go);
    }
}

}  // namespace brittle
