/*
 * Finds the current engine's registry and answers from its lists of enabled renderers and effects
 * whether one is on a masked layer.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderQueries.h"

namespace engine {

detail::RenderRegistry& detail::RenderRegistry::Get() {
    return EngineState::Current().Extension<RenderRegistry>();
}

bool AnyRendererOnLayers(uint32_t layerMask) {
    if (layerMask == 0) return false;
    auto onMask = [layerMask](const Component& c) {
        const int layer = c.gameObject().layer();
        // The range is checked before the shift, since shifting by a negative count or by 32 and
        // more is undefined; layer 5 tests the bit of value 32.
        return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
    };
    detail::RenderRegistry& registry = detail::RenderRegistry::Get();
    for (const auto& renderer : registry.renderers.Live())
        if (onMask(*renderer)) return true;
    for (const auto& effect : registry.particles.Live())
        if (onMask(*effect)) return true;
    return false;
}

}  // namespace engine
