#pragma once
// TreasureModel: on the root of every treasure and gem template ("Treasures/" + id, "Treasures/Gems/" + id,
// and the shattering gems "Treasures/Gems/" + id + "_Parts").
//
//   whole --Explode()--> broken (never cleared)
//
// In a "_Parts" template partsObject holds the gem cut into pieces, with a BreakableObject; its renderers
// are disabled when the model starts (the pieces are there but unseen) and enabled by Explode, which hides
// fullObject and blows the pieces apart. Without partsObject, Explode only marks the model broken.

#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class MeshRenderer;
}

namespace brittle {

class BreakableObject;

class TreasureModel : public engine::Behaviour<TreasureModel> {
public:
    engine::Ref<engine::GameObject> winFX;        // template instantiated under the holder at a win
    engine::Ref<engine::GameObject> fullObject;   // the whole treasure or gem
    engine::Ref<engine::GameObject> partsObject;  // "_Parts" templates only
    bool broken = false;
    engine::Ref<BreakableObject> breakableObject;                   // of partsObject, taken at start
    std::vector<engine::Ref<engine::MeshRenderer>> partsRenderers;  // active renderers under partsObject

    void Explode();

protected:
    void Start() override;
};

}  // namespace brittle
