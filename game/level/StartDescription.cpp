#include "game/level/StartDescription.h"

// Placeholder bodies: written on the HUD's branch.
namespace brittle {

void StartDescription::Start() {}
void StartDescription::Hide() { mIsHidden = true; }
engine::Routine StartDescription::SetText() { co_return; }
engine::Routine StartDescription::Pulse() { co_return; }

}  // namespace brittle
