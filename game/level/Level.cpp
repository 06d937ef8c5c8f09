#include "game/level/Level.h"

// Placeholder bodies: the level controller is being written on its own branch.
namespace brittle {

void Level::Awake() { instance = engine::Ref<Level>(this); }
void Level::Start() {}
void Level::Update() {}
void Level::OnDestroy() {
    if (instance.Get() == this) instance = {};
}
void Level::CheckCompletion() {}
void Level::OnBreakablePartBreak(engine::Ref<BreakablePart>) { CheckCompletion(); }
void Level::OnNoShadowsButtonClick() {}
void Level::OnHardShadowsButtonClick() {}
void Level::OnSoftShadowsButtonClick() {}
void Level::OnGroundButtonClick() {}
void Level::OnHammersButtonClick() {}
void Level::OnTreasuresButtonClick() {}
void Level::OnGemsButtonClick() {}
engine::Routine Level::StartTimer() { co_return; }
engine::Routine Level::StartPartsChain() { co_return; }
engine::Routine Level::CompletionCheck() { co_return; }

}  // namespace brittle
