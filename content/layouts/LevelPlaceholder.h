#pragma once
// The level screen until the level itself is built: the level camera in the current level's background
// colour and the level's canvas with the settings button. The settings button is made by
// CreateSettingsButton so the real level screen can place the same one.

#include "platform/core/GameObject.h"

namespace brittle {

// Registers the scene "Level".
void RegisterLevelPlaceholder();

// The round settings button in the upper-right corner of a (safe-area) panel.
engine::Ref<engine::GameObject> CreateSettingsButton(const engine::Ref<engine::Transform>& panel);

}  // namespace brittle
