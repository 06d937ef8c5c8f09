/*
 * Writes one colour from the current level into the shared materials found under the object,
 * inactive children included; without a current level the materials stay untouched.
 */
#include "game/level/LevelRimColor.h"

#include "game/profile/Profile.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

void LevelRimColor::Start() {
    if (!Profile::currentLevel) return;
    const engine::Color rim = Profile::currentLevel->info.rimColor;
    for (const auto& renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (renderer->sharedMaterial()) renderer->sharedMaterial()->SetColor("_RimColor", rim);
    }
}

}  // namespace brittle
