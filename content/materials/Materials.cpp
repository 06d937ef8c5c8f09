/*
 * Registers four material builders under the resource paths that the rest of the game loads them
 * by. Each builder makes a new Material from a shader name and sets its starting colours; nothing
 * is built until the resource system calls it.
 */
#include "content/materials/Materials.h"

#include <memory>

#include "platform/render/Material.h"
#include "platform/resources/Resources.h"

namespace brittle {
namespace {

using engine::Color;
using engine::Material;

std::shared_ptr<Material> Blinking() {
    auto m = std::make_shared<Material>("Blinking");
    m->SetColor("_Color", Color(1, 1, 1, 1));
    m->SetColor("_RimColor", Color(0, 0, 0, 1));
    return m;
}

std::shared_ptr<Material> Ground() {
    auto m = std::make_shared<Material>("Ground");
    // A light grey start value, replaced along with the mask colour when a level applies its own
    // colours to this shared material.
    m->SetColor("_Color", Color(0.85f, 0.85f, 0.85f, 1));
    m->SetColor("_MaskColor", Color(0.19f, 0.30f, 0.47f, 1));  // a camera's default background
    m->SetColor("_RimColor", Color(0, 0, 0, 1));
    return m;
}

std::shared_ptr<Material> DefaultLit() {
    // The shader name differs from the resource path, which ends in "Default"; loading goes by the
    // path.
    auto m = std::make_shared<Material>("Lit");
    m->SetColor("_Color", Color(1, 1, 1, 1));
    return m;
}

std::shared_ptr<Material> Unlit() {
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor("_Color", Color(1, 1, 1, 1));
    return m;
}

}  // namespace

void RegisterMaterials() {
    engine::Resources::RegisterAsset<Material>(kBlinkingMaterialPath, Blinking);
    engine::Resources::RegisterAsset<Material>(kGroundMaterialPath, Ground);
    engine::Resources::RegisterAsset<Material>(kDefaultMaterialPath, DefaultLit);
    engine::Resources::RegisterAsset<Material>(kUnlitMaterialPath, Unlit);
}

}  // namespace brittle
