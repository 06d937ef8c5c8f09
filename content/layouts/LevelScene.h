#pragma once
// The level screen, the scene "Level": the level's stage (Stage.h: the ground camera, the turning level
// camera, the light, the ground), the level controller and its two holders, and the level's canvas.
//
// Scene objects, by name (the level controller is found as Level::instance, the level camera as
// Level::instance->levelCamera). The camera pivot is built before the level controller, so in every frame
// the view has turned (LevelCamera::Update) before the controller casts that frame's tap through it:
//   "GroundCamera", "CameraPivot/LevelCamera", "Directional Light", "Ground"   the stage
//   "CameraPivot/Hammer" (with its child "Pivot")  the hammer holder, at the object's middle height; it
//                                                  turns with the view, so the hammer rests towards the
//                                                  player
//   "Treasure"                                     the treasure holder (it moves into the object)
//   "Level"                                        the level controller
//   "LevelCanvas/SafeArea"                         the interface, inside the screen's safe area
//
// The canvas, in canvas units of the 1080 x 1920 reference, inside the safe area:
//   "Title"                       top centre: "Level_Title" with the level number
//   "SettingsButton"              top right
//   "ProgressIndicatorContainer"  top centre, 300 below the top, 900 x 200: the level's indicator
//   the HUD (LevelHud.h)          coins counter top left, start description, start counter, result panels
//   "LeftPanel"                   the collection buttons (hammers, treasures, gems), a row on the left
//   "RightPanel"                  the shadow buttons (none, hard, soft) and the ground button, a row on
//                                 the right
// Both side panels are hidden during play and shown with either result, in one band 510 below the top,
// under the indicator, above the rising find and the result panel.

#include "platform/core/GameObject.h"

namespace brittle {

// Registers the scene "Level" and the templates it uses that are not registered elsewhere (the progress
// indicators).
void RegisterLevelScene();

// The round settings button in the upper-right corner of a (safe-area) panel.
engine::Ref<engine::GameObject> CreateSettingsButton(const engine::Ref<engine::Transform>& panel);

}  // namespace brittle
