#include "game/level/TreasureModel.h"

#include "game/level/BreakableObject.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

void TreasureModel::Start() {
    if (!partsObject) return;
    breakableObject = partsObject->GetComponent<BreakableObject>();
    // Only the renderers that are active now: a piece left inactive in the template stays unseen.
    partsRenderers = partsObject->GetComponentsInChildren<engine::MeshRenderer>(false);
    for (const auto& renderer : partsRenderers) renderer->SetEnabled(false);
}

void TreasureModel::Explode() {
    if (partsObject) {
        if (fullObject) fullObject->SetActive(false);
        for (const auto& renderer : partsRenderers)
            if (renderer) renderer->SetEnabled(true);
        if (breakableObject) breakableObject->Explode();
    }
    broken = true;
}

}  // namespace brittle
