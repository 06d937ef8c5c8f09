#pragma once
// The game's shared materials, loaded by resource path (Resources::Load<engine::Material>). They are assets:
// a colour set on one of them changes every renderer that shares it (the level's ground takes the level's
// colours that way); a renderer that needs its own colours takes its own copy (MeshRenderer::material()).

#include "game/core/ResourcePaths.h"

namespace brittle {

// The chain piece's blink is kBlinkingMaterialPath (with the other resource paths): shader "Blinking",
// "_Color" white (the blink tween sets it every frame).

// The ground: shader "Ground"; "_Color", "_MaskColor" (the colour its edge fades into: the level's
// background) and "_RimColor".
inline constexpr const char* kGroundMaterialPath = "Materials/Ground";
// Plain white lit surfaces.
inline constexpr const char* kDefaultMaterialPath = "Materials/Default";
// White, unlit, blended (times the vertex colour).
inline constexpr const char* kUnlitMaterialPath = "Materials/Unlit";

// Registers the materials above with the current engine's resources. Call once per engine.
void RegisterMaterials();

}  // namespace brittle
