#include "game/level/TreasureModel.h"

// Placeholder bodies: written on the finds' branch.
namespace brittle {

void TreasureModel::Start() {}
void TreasureModel::Explode() { broken = true; }

}  // namespace brittle
