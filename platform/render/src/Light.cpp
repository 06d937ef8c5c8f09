/*
 * Keeps enabled lights in the render registry and turns a light's settings into a plain LightDesc,
 * fitted to the quality level.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "RenderRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Transform.h"

namespace engine {

Ref<Light> Light::main() {
    const auto& lights = detail::RenderRegistry::Get().lights.Live();
    return lights.empty() ? Ref<Light>() : lights.front();
}

LightDesc Light::Describe() const {
    const int quality = std::clamp(Application::qualityLevel, 0, Application::kQualityLevelCount - 1);
    LightDesc d;
    d.rotation = transform().rotation();
    d.color = color;
    d.intensity = intensity;
    d.shadows = shadows;
    // The lowest level trades soft shadows for hard ones; other modes pass unchanged.
    if (quality == 0 && d.shadows == ShadowMode::Soft) d.shadows = ShadowMode::Hard;
    d.shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
    // An explicit resolution is capped at 4096; otherwise it is 512 at level 0 and doubles with
    // each level above.
    d.shadowMapSize = shadowResolution > 0 ? std::min(shadowResolution, 4096) : 512 << quality;
    d.shadowSphereCenter = shadowCenter;
    d.shadowSphereRadius = shadowRadius;
    return d;
}

void Light::OnEnable() {
    detail::RenderRegistry::Get().lights.Add(this);
}

void Light::OnDisable() {
    detail::RenderRegistry::Get().lights.Remove(this);
}

}  // namespace engine
