/*
 * Two calls meet in ViewedObject: PrepareViewer checks the object's template and stores its id,
 * and BuildViewerScene copies that id into the ObjectViewer it creates. PrepareViewer therefore
 * has to run before the scene is built, or the viewer is given an empty id. RegisterViewer only
 * hands the builder to the SceneManager.
 */
#include "content/layouts/Viewer.h"

#include "content/layouts/LevelTemplates.h"
#include "content/layouts/ObjectViewer.h"
#include "content/layouts/Stage.h"
#include "game/audio/SoundManager.h"
#include "game/core/App.h"
#include "platform/core/Excerpt.h"
#include "platform/engine/Engine.h"

namespace brittle {
namespace {

std::string& ViewedObject() {
    static std::string id;
    return id;
}

void BuildViewerScene() {
    // The bootstrap first: its Awake fills the catalogue and the profile before the viewer's Awake reads
    // them.
    auto app = engine::GameObject::Create("App");
    app->AddComponent<App>()->startsLevelScene = false;
    CreateSoundManager();
    Stage stage = BuildStage();
    auto go = engine::GameObject::Create("Viewer");
    auto viewer = go->AddComponent<ObjectViewer>();
    viewer->objectId = ViewedObject();
    viewer->camera = stage.camera;
    viewer->light = stage.light;
    viewer->sourceHitArea = engine::Resources::Load(kHitAreaPath);
}

}  // namespace

std::string PrepareViewer(std::string_view objectId) {
    std::string error;
    // A failed load returns before the id is stored, so an earlier choice stays as it was.
    if (!LoadObjectTemplate(objectId, error)) return "--view " + engine::Excerpt(objectId) + ": " + error;
    ViewedObject() = std::string(objectId);
    return {};
}

void RegisterViewer() {
    engine::SceneManager::Register(kViewerScene, BuildViewerScene);
}

}  // namespace brittle
