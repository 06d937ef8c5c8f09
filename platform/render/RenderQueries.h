#pragma once
// What the current engine's enabled render components show, for game code that reacts to it (the win's glow
// draws its mask only in frames where something glows).

#include <cstdint>

namespace engine {

// Whether an enabled MeshRenderer or ParticleEffect of the current engine is on one of the layers of the mask
// (bit n: layer n; objects on layers outside 0..31 are on none).
bool AnyRendererOnLayers(uint32_t layerMask);

}  // namespace engine
