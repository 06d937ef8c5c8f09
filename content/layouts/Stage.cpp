/*
 * Builds the set an object is shown on: camera, light and ground, placed by the constants in
 * Stage.h. BuildStage uses one camera that draws it all, while BuildLevelStage splits the picture
 * by layer between a fixed camera for the ground and one on a turning pivot for the rest. Both
 * cameras come from the same helper, so the two pictures line up until the pivot turns.
 */
#include "content/layouts/Stage.h"

#include "content/layouts/LevelTemplates.h"
#include "game/effects/CrossFlare_Pirl.h"
#include "game/level/CameraAdjuster.h"
#include "game/level/LevelCamera.h"
#include "game/level/NearPieceFader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace brittle {

namespace {

engine::Ref<engine::Camera> CreateCamera(const char* name,
                                         const engine::Ref<engine::Transform>& parent = {}) {
    auto cameraObject = engine::GameObject::Create(name, parent);
    cameraObject->transform().SetPosition(kCameraPosition);
    cameraObject->transform().LookAt(kCameraTarget);
    auto camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 30.0f;
    return camera;
}

engine::Ref<engine::Light> CreateLight() {
    auto lightObject = engine::GameObject::Create("Directional Light");
    // The light object is never positioned, so looking at this point from the origin gives the
    // same result as shining along the vector.
    lightObject->transform().LookAt(kLightDirection);
    auto light = lightObject->AddComponent<engine::Light>();
    light->shadows = engine::ShadowMode::Soft;
    // The sphere reaches from y = -1.4 to y = 2.2 on the vertical axis.
    light->shadowCenter = engine::Vector3(0.0f, 0.4f, 0.0f);
    light->shadowRadius = 1.8f;
    return light;
}

// The result is null when the template can't be instantiated, so callers check it before use.
engine::Ref<engine::GameObject> CreateGround() {
    engine::Ref<engine::GameObject> ground = engine::Resources::Instantiate(kGroundPath);
    if (ground) ground->name = "Ground";
    return ground;
}

constexpr float kGlowLumCutoff = 0.5f;
constexpr float kGlowBlurSize = 1.0f;
constexpr float kGlowLum = 1.15f;
constexpr engine::Vector2 kGlowBlurOffset{-0.03f, 0.03f};

// The two angles describe the same view at 9 : 16: 60 degrees high gives 2 * atan(tan 30 * 9 /
// 16), about 36 degrees across.
void FitToScreen(const engine::Ref<engine::Camera>& camera) {
    auto adjuster = camera->gameObject().AddComponent<CameraAdjuster>();
    adjuster->camera = camera;
    adjuster->tallFOV = kTallFieldOfView;
    adjuster->wideFOV = kCameraFieldOfView;
}

}  // namespace

Stage BuildStage() {
    Stage stage;
    stage.camera = CreateCamera("LevelCamera");
    stage.camera->gameObject().tag = "MainCamera";
    stage.light = CreateLight();
    stage.ground = CreateGround();
    return stage;
}

LevelStage BuildLevelStage() {
    LevelStage stage;
    const int groundLayer = engine::LayerMask::Register(kGroundLayer);
    // Layer 8, say, gives the mask 256. If the layer can't be registered the mask is 0: the ground
    // camera then draws no objects, and the level camera leaves nothing out, ground included.
    const uint32_t groundMask = groundLayer >= 0 ? 1u << groundLayer : 0u;

    stage.groundCamera = CreateCamera("GroundCamera");
    stage.groundCamera->cullingMask = groundMask;
    stage.groundCamera->depth = 0;
    FitToScreen(stage.groundCamera);

    auto pivot = engine::GameObject::Create("CameraPivot");
    pivot->AddComponent<LevelCamera>();
    stage.cameraPivot = engine::Ref<engine::Transform>(pivot->transform());
    // The pivot has not turned yet and stands at the origin, so this camera starts exactly where
    // the ground camera is.
    stage.levelCamera = CreateCamera("LevelCamera", stage.cameraPivot);
    stage.levelCamera->gameObject().tag = "MainCamera";
    stage.levelCamera->cullingMask = engine::LayerMask::kEverything & ~groundMask;
    // Clearing depth alone keeps the ground picture underneath, which needs this camera to draw
    // second. The object also always covers the ground, as the ground's depth is gone.
    stage.levelCamera->clearFlags = engine::ClearFlags::DepthOnly;
    stage.levelCamera->depth = 1;
    FitToScreen(stage.levelCamera);
    stage.levelCamera->gameObject().AddComponent<NearPieceFader>();
    // The finds and the win effect glow: they join the glow layer when the level is won.
    auto glow = stage.levelCamera->gameObject().AddComponent<CrossFlare_Pirl>();
    if (const int glowLayer = engine::LayerMask::Register(CrossFlare_Pirl::kGlowLayer); glowLayer >= 0)
        glow->m_layerMask = 1u << glowLayer;
    // A won find is lit, not a highlight: its lit face must pass the cutoff for the cross to show, and the
    // streaks reach well past a find the size of a coin.
    glow->m_lumCutoff = kGlowLumCutoff;
    glow->m_lum = kGlowLum;
    glow->BlurOffset = kGlowBlurOffset;
    glow->m_blurSize = kGlowBlurSize;

    stage.light = CreateLight();
    stage.ground = CreateGround();
    // Inactive children are moved too; one left on another layer would be drawn by the level
    // camera and seem to turn with the object.
    if (stage.ground && groundLayer >= 0) {
        for (auto& t : stage.ground->GetComponentsInChildren<engine::Transform>(true))
            t->gameObject().SetLayer(groundLayer);
    }
    return stage;
}

}  // namespace brittle
