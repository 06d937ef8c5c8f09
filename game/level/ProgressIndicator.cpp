#include "game/level/ProgressIndicator.h"

// Placeholder bodies: written on the HUD's branch.
namespace brittle {

void ProgressIndicator::Start() {}
void ProgressIndicator::ShowDescription() { isDescriptionShown = true; }

}  // namespace brittle
