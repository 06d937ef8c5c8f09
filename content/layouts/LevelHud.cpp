#include "content/layouts/LevelHud.h"

// Placeholder bodies: written on the HUD's branch.
namespace brittle {

LevelHud BuildLevelHud(const engine::Ref<engine::Transform>&) { return {}; }
void RegisterProgressIndicatorTemplates() {}

}  // namespace brittle
