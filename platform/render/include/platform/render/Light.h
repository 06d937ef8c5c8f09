#pragma once
// Light: a directional light, shining along its object's forward (+z) axis. The first enabled light (in
// enabling order) lights the frame; without one, surfaces get the ambient light only.
//
// Shadows are off, hard or soft, and may be switched at any time: the next frame draws with the new mode.
// The shadow map's size follows the quality level unless shadowResolution sets it; the renderer draws it no
// larger than the screen is wide (to a power of two: 1024 on a 1080-wide portrait screen):
//   quality 0 (low)     512 pixels, soft shadows drawn hard
//   quality 1 (medium)  1024 pixels
//   quality 2 (high)    2048 pixels

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Frame.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    ShadowMode shadows = ShadowMode::Off;
    float shadowStrength = 0.8f;  // 0: shadows invisible, 1: shadowed places get the ambient light only
    int shadowResolution = 0;     // pixels on a side; 0: from the quality level
    // The shadow map covers this world sphere when the radius is positive, otherwise every drawn item.
    Vector3 shadowCenter{0.0f};
    float shadowRadius = 0.0f;

    // The first enabled light, or none.
    static Ref<Light> main();

    // The light as the renderer takes it now (the quality level applied).
    LightDesc Describe() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
