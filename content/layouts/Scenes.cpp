#include "content/layouts/Scenes.h"

#include "content/materials/Materials.h"
#include "game/audio/SoundManager.h"
#include "game/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace brittle {
namespace {

// The first scene: the bootstrap object and the managers that live for the whole run.
void BuildMainScene() {
    auto app = engine::GameObject::Create("App");
    app->AddComponent<App>();
    CreateSoundManager();
}

// The blank scene every scene change passes through.
void BuildEmptyScene() {}

}  // namespace

void RegisterContent() {
    RegisterMaterials();
    engine::SceneManager::Register(kFirstScene, BuildMainScene);
    engine::SceneManager::Register("Empty", BuildEmptyScene);
}

}  // namespace brittle
