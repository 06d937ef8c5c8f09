/*
 * Collects the scene into a frame description once per Render call, hands it to the renderer,
 * takes a screenshot if one is due and then presents. Cameras come first because their culling
 * masks decide which meshes and particles are gathered; overlay providers run last and may add to
 * the finished frame. Draw items carry raw pointers, so a second list holds shared ownership of
 * what they point to until the next frame is built.
 */
#include "platform/render/SceneRenderSystem.h"

#include <algorithm>

#include "RenderRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/screen/Screen.h"

namespace engine {

SceneRenderSystem::SceneRenderSystem(std::unique_ptr<Renderer> renderer)
    : mRenderer(renderer ? std::move(renderer) : CreateNullRenderer()),
      mDefaultMaterial(std::make_shared<Material>("Lit")) {}

SceneRenderSystem::~SceneRenderSystem() {
    // What the last frame held goes before the renderer that made it.
    mFrame = FrameDesc{};
    mHeld.clear();
}

// Gives nullptr when no renderer is installed or the installed one is of another type.
SceneRenderSystem* SceneRenderSystem::Current() {
    // Also while the engine is being torn down: components unhook from the render system on their way out.
    return dynamic_cast<SceneRenderSystem*>(Engine::InstalledRenderer());
}

void SceneRenderSystem::BuildFrame(FrameDesc& frame) {
    frame = FrameDesc{};
    // Releases what the previous frame held; the frame with the raw pointers has just been
    // emptied, so nothing is left pointing at it.
    mHeld.clear();
    frame.screenWidth = Screen::width();
    frame.screenHeight = Screen::height();
    frame.ambient = RenderSettings::ambientLight;

    uint32_t drawnLayers = 0;
    for (const Ref<Camera>& camera : Camera::allCameras()) {
        CameraDesc desc = camera->Describe();
        // The camera remembers its description as it stands before the image effects are appended,
        // so this call has to stay ahead of the next one.
        camera->RememberDrawn({desc, camera->targetWidth(), camera->targetHeight()});
        camera->AppendImageEffects(desc);
        for (const auto& material : camera->imageEffects) mHeld.push_back(material);
        mHeld.push_back(camera->targetTexture);
        // The union of all masks: a layer that no camera draws is skipped below, while one that
        // some camera draws is kept and its layer number travels with the item.
        drawnLayers |= desc.cullingMask;
        frame.cameras.push_back(std::move(desc));
    }
    auto drawn = [drawnLayers](int layer) {
        return layer >= 0 && layer < 32 && (drawnLayers & (1u << layer));
    };

    if (Ref<Light> light = Light::main()) {
        frame.light = light->Describe();
    } else {
        // Without a main light the directional part is switched off and the ambient colour set
        // above remains.
        frame.light.intensity = 0.0f;
        frame.light.shadows = ShadowMode::Off;
    }

    detail::RenderRegistry& registry = detail::RenderRegistry::Get();
    for (const Ref<MeshRenderer>& renderer : registry.renderers.Live()) {
        const int layer = renderer->gameObject().layer();
        if (!drawn(layer)) continue;
        Ref<MeshFilter> filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        // The GPU copy is asked for with this renderer, as such copies belong to the renderer that
        // made them. No mesh means nothing to draw, and the item is left out.
        std::shared_ptr<Mesh> mesh = filter->sharedMesh->GpuMesh(*mRenderer);
        if (!mesh) continue;
        const std::shared_ptr<Material>& material =
            renderer->sharedMaterial() ? renderer->sharedMaterial() : mDefaultMaterial;
        DrawItem item;
        item.mesh = mesh.get();
        item.material = material.get();
        item.model = renderer->transform().localToWorldMatrix();
        item.layer = layer;
        item.castShadows = renderer->castShadows;
        frame.items.push_back(item);
        // Moving the pointer hands over ownership without moving the mesh, so the address already
        // stored in item.mesh stays valid.
        mHeld.push_back(std::move(mesh));
        mHeld.push_back(material);
    }

    for (const Ref<ParticleEffect>& effect : registry.particles.Live()) {
        if (!drawn(effect->gameObject().layer())) continue;
        ParticleBatch batch;
        effect->FillBatch(batch, *mRenderer);
        // An effect with no live particles adds no batch and holds nothing.
        if (batch.particles.empty()) continue;
        mHeld.push_back(effect->texture);
        mHeld.push_back(effect->material);
        if (effect->mesh) mHeld.push_back(effect->mesh);
        frame.particles.push_back(std::move(batch));
    }

    std::vector<const Overlay*> overlays;
    // These pointers into mOverlays serve the sorting alone. They are swapped for ids before any
    // provider runs, since adding a provider can reallocate the list.
    for (const Overlay& o : mOverlays) overlays.push_back(&o);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const Overlay* a, const Overlay* b) { return a->sortOrder < b->sortOrder; });
    // A provider may add or remove providers while it runs: the ids are looked up again each time.
    std::vector<int> ids;
    for (const Overlay* o : overlays) ids.push_back(o->id);
    for (int id : ids) {
        auto it =
            std::find_if(mOverlays.begin(), mOverlays.end(), [id](const Overlay& o) { return o.id == id; });
        // A provider removed by an earlier one in this frame is skipped; one added now has no id
        // in the list and first runs in the next frame.
        if (it == mOverlays.end()) continue;
        OverlayProvider provider = it->provider;  // the list may change under the call
        provider(frame);
    }
}

// The screenshot is read after drawing and before presenting, because the contents of a back
// buffer are not guaranteed once it has been presented.
void SceneRenderSystem::Render() {
    BuildFrame(mFrame);
    mRenderer->Render(mFrame);
    TakeScreenshotIfDue();
    if (mPresent) mPresent();
}

// Lower sort orders run first, and equal ones in the order they were added. Ids count upwards and
// are not reused, so an old id cannot remove a newer provider.
int SceneRenderSystem::AddOverlayProvider(int sortOrder, OverlayProvider provider) {
    const int id = mNextOverlayId++;
    mOverlays.push_back({id, sortOrder, std::move(provider)});
    return id;
}

void SceneRenderSystem::RemoveOverlayProvider(int id) {
    std::erase_if(mOverlays, [id](const Overlay& o) { return o.id == id; });
}

// Replaces a request still waiting and resets the result of the previous one. The frame number has
// to be one still to come, since it is compared for equality; without a number the picture is
// taken once the engine has been asked to quit.
void SceneRenderSystem::RequestScreenshot(std::string path, std::optional<int64_t> frame) {
    mScreenshotPath = std::move(path);
    mScreenshotFrame = frame;
    mScreenshotWritten = false;
    mScreenshotError.clear();
}

void SceneRenderSystem::TakeScreenshotIfDue() {
    if (mScreenshotPath.empty()) return;
    const bool due = mScreenshotFrame ? Time::frameCount() == *mScreenshotFrame
                                      : Engine::Exists() && Engine::Current().quitRequested();
    if (!due) return;
    std::string error;
    if (SaveScreenshot(*mRenderer, mScreenshotPath, &error)) {
        mScreenshotWritten = true;
    } else {
        // Not logged here: the program reports it, once.
        mScreenshotError = "screenshot " + mScreenshotPath + ": " + error;
    }
    // An empty path marks that nothing is waiting, so a request is tried once, whether it worked
    // or not. The error text above needs the path and is built before this.
    mScreenshotPath.clear();
}

}  // namespace engine
