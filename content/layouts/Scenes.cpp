#include "content/layouts/Scenes.h"

#include "content/materials/Materials.h"
#include "game/audio/SoundManager.h"
#include "game/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"

namespace brittle {
namespace {

// The first scene: the bootstrap object and the managers that live for the whole run.
void BuildMainScene() {
    auto app = engine::GameObject::Create("App");
    app->AddComponent<App>();
    CreateSoundManager();
    // The one event system: interface taps for every scene, and the answer to "is this tap on the
    // interface?" that the field's tap handling asks.
    auto events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::DontDestroyOnLoad(events);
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
