#pragma once
// Scene-wide rendering settings that are no one component's: the ambient light every lit shader adds.

#include "platform/core/Math.h"

namespace engine {

struct RenderSettings {
    // Light that reaches every surface, shadowed or not (linear colour, alpha unused).
    static inline Color ambientLight{0.35f, 0.35f, 0.4f, 1.0f};
};

}  // namespace engine
