#pragma once
// The level screen's HUD, built into the level scene's canvas by the level scene's layout:
//
//   coins counter      top left of the safe area (CoinsIndicator; active during play, so it reads the
//                      coins before a win credits them)
//   start description  the task panel, in the upper middle over the object
//   start counter      the Time levels' countdown, in the middle
//   win panel          lower half, over the field; inactive until a win
//   lose panel         lower half, over the field; inactive until a loss
//
// The panels take pointer hits over their whole box, so a tap on a shown result panel never reaches the
// field. Positions are in canvas units of the 1080 x 1920 reference; the level scene leaves the top
// centre (title, indicator container at y -300 from the top, 900 x 200) and the top right (settings
// button) to itself.
//
// Templates registered here: "Level/ProgressIndicator_" + kind name, one per level kind.

#include "game/core/ResourcePaths.h"
#include "platform/core/GameObject.h"

namespace brittle {

class CoinsIndicator;
class StartDescription;

struct LevelHud {
    engine::Ref<CoinsIndicator> coinsIndicator;
    engine::Ref<StartDescription> startDescription;
    engine::Ref<engine::GameObject> startCounter;
    engine::Ref<engine::GameObject> winPanel;   // built inactive
    engine::Ref<engine::GameObject> losePanel;  // built inactive
};

// Builds the HUD under `safeArea` (the level canvas's SafeArea element).
LevelHud BuildLevelHud(const engine::Ref<engine::Transform>& safeArea);

// Registers the five progress indicator templates. Call once per engine, with the other templates.
void RegisterProgressIndicatorTemplates();

}  // namespace brittle
