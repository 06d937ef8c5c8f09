/*
 * Tints the shared material of the renderer on this very object; a missing level, renderer or
 * material ends the work quietly.
 */
#include "game/level/RimColorizer.h"

#include "game/profile/Profile.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

void RimColorizer::Start() {
    if (!Profile::currentLevel) return;
    auto renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    renderer->sharedMaterial()->SetColor("_RimColor", Profile::currentLevel->info.rimColor);
}

}  // namespace brittle
