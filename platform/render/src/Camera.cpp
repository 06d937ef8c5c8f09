/*
 * Ties a camera component to the shared registry and turns its fields into the CameraDesc that the
 * camera maths works on. Enabling and disabling enter and remove it, and the static lookups read
 * that list. Rectangle and point conversions build a new description on each call, so they follow
 * the transform as it is now. Image effects are not part of that description; a separate call
 * appends them.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "RenderRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/screen/Screen.h"

namespace engine {

Ref<Camera> Camera::main() {
    // The first match in registry order wins, whatever its depth; without one the Ref is empty, so
    // callers must test it.
    for (const Ref<Camera>& camera : detail::RenderRegistry::Get().cameras.Live())
        if (camera->CompareTag("MainCamera")) return camera;
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> cameras = detail::RenderRegistry::Get().cameras.Live();
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::width();
}

int Camera::targetHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::height();
}

PixelRect Camera::pixelRect() const {
    return CameraPixelRect(Describe(), targetWidth(), targetHeight());
}

float Camera::aspect() const {
    PixelRect r = pixelRect();
    // Cannot divide by zero: CameraPixelRect makes both sides at least 1 pixel.
    return float(r.width) / float(r.height);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return engine::ScreenPointToRay(Describe(), Vector2(screenPoint), targetWidth(), targetHeight());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return engine::WorldToScreenPoint(Describe(), world, targetWidth(), targetHeight());
}

CameraDesc Camera::Describe() const {
    CameraDesc d;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    d.viewport = rect;
    d.clearFlags = clearFlags;
    d.background = backgroundColor;
    d.cullingMask = cullingMask;
    d.depth = depth;
    // A plain pointer: the description does not keep the texture alive.
    d.target = targetTexture.get();
    return d;
}

void Camera::AppendImageEffects(CameraDesc& desc) const {
    const GameObject& go = gameObject();
    for (int i = 0; i < go.componentCount(); ++i) {
        Ref<Component> component = go.GetComponentAt(i);
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* pass = dynamic_cast<ImageEffectPass*>(component.Get());
        if (!pass || !pass->HasWorkThisFrame()) continue;
        ImageEffect effect;
        // Holds the Ref, not the pass pointer found above, and casts again when called, so a
        // component destroyed in between is noticed.
        effect.callback = [component](ImageEffectContext& context, const Texture& source,
                                      const RenderTexture* destination) {
            if (auto* pass = dynamic_cast<ImageEffectPass*>(component.Get()))
                pass->OnRenderImage(context, source, destination);
            else
                context.Blit(source, destination, nullptr);  // gone meanwhile: the picture passes unchanged
        };
        desc.imageEffects.push_back(std::move(effect));
    }
    // Materials come after the component passes, in list order, and are also held by plain
    // pointer.
    for (const std::shared_ptr<Material>& material : imageEffects) {
        if (!material) continue;
        ImageEffect effect;
        effect.material = material.get();
        desc.imageEffects.push_back(std::move(effect));
    }
}

void Camera::OnEnable() {
    detail::RenderRegistry::Get().cameras.Add(this);
}

void Camera::OnDisable() {
    detail::RenderRegistry::Get().cameras.Remove(this);
}

}  // namespace engine
