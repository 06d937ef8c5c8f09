#include "content/layouts/Stage.h"

#include "content/layouts/LevelTemplates.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace brittle {

Stage BuildStage() {
    Stage stage;
    auto cameraObject = engine::GameObject::Create("LevelCamera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition(kCameraPosition);
    cameraObject->transform().LookAt(kCameraTarget);
    stage.camera = cameraObject->AddComponent<engine::Camera>();
    stage.camera->fieldOfView = kCameraFieldOfView;
    stage.camera->nearClipPlane = 0.05f;
    stage.camera->farClipPlane = 30.0f;

    auto lightObject = engine::GameObject::Create("Directional Light");
    lightObject->transform().LookAt(kLightDirection);
    stage.light = lightObject->AddComponent<engine::Light>();
    stage.light->shadows = engine::ShadowMode::Soft;
    stage.light->shadowCenter = engine::Vector3(0.0f, 0.4f, 0.0f);
    stage.light->shadowRadius = 1.8f;

    stage.ground = engine::Resources::Instantiate(kGroundPath);
    if (stage.ground) stage.ground->name = "Ground";
    return stage;
}

}  // namespace brittle
