#include "content/layouts/Scenes.h"

#include "content/layouts/CollectionLayouts.h"
#include "content/layouts/FindTemplates.h"
#include "content/layouts/LevelScene.h"
#include "content/layouts/LevelTemplates.h"
#include "content/layouts/PreviewPictures.h"
#include "content/layouts/UiLayout.h"
#include "content/layouts/Viewer.h"
#include "content/layouts/WindowLayouts.h"
#include "content/materials/Materials.h"
#include "game/audio/GameMusic.h"
#include "game/audio/SoundManager.h"
#include "game/core/App.h"
#include "game/input/TouchManager.h"
#include "game/localization/HindiCorrector.h"
#include "game/scenes/ScenesFade.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/WindowsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace brittle {
namespace {

// Draw order of the persistent canvases: the level's own canvases use orders below 100.
constexpr int kWindowsSortingOrder = 100;
constexpr int kFadeSortingOrder = 1000;  // above everything

// The scenes manager with its overlay: a black backdrop over the whole screen (it also swallows every tap
// while a scene changes) and the game's hammer in the middle.
void CreateScenesManager() {
    auto root = engine::GameObject::Create("ScenesManager");
    auto manager = root->AddComponent<ScenesManager>();
    auto overlay = layout::ScreenCanvas("ScenesFade", root->transform(), kFadeSortingOrder);
    auto fade = overlay->AddComponent<ScenesFade>();
    auto back = layout::Element("Back", overlay->transform(), layout::Fill());
    fade->back = layout::AddImage(back, "", engine::Color(0, 0, 0, 1));
    auto image = layout::Element("Image", overlay->transform(), layout::At({0.5f, 0.5f}, {0, 0}, {360, 360}));
    fade->image = layout::AddImage(image, "icon_hammer");
    fade->image->preserveAspect = true;
    fade->image->raycastTarget = false;
    manager->fade = fade;
}

// The windows manager with its canvas and two layers (dialogs above windows).
void CreateWindowsManager() {
    auto root = engine::GameObject::Create("WindowsManager");
    auto manager = root->AddComponent<WindowsManager>();
    auto canvas = layout::ScreenCanvas("WindowsCanvas", root->transform(), kWindowsSortingOrder);
    manager->windowsCanvas = canvas->GetComponent<engine::ui::Canvas>();
    manager->windowsLayer = layout::Element("WindowsLayer", canvas->transform(), layout::Fill())->transform();
    manager->dialogsLayer = layout::Element("DialogsLayer", canvas->transform(), layout::Fill())->transform();
}

// The first scene: the bootstrap object and the managers that live for the whole run.
void BuildMainScene() {
    auto app = engine::GameObject::Create("App");
    app->AddComponent<App>();
    // The music follows the game's road (GameMusic) beside the player that plays it.
    CreateSoundManager()->gameObject().AddComponent<GameMusic>();
    CreateScenesManager();
    CreateWindowsManager();
    // The one event system: interface taps for every scene, and the answer to "is this tap on the
    // interface?" that the field's tap handling asks.
    auto events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::DontDestroyOnLoad(events);
    // The touches and gestures, made before every scene's components so that what they read in a frame is
    // that frame's touches.
    TouchManager::instance();
}

// The blank scene every scene change passes through.
void BuildEmptyScene() {}

}  // namespace

void RegisterContent() {
    // Labels hold corrected Hindi (the localized strings' form); they draw the text it stands for.
    HindiCorrector::InstallForDrawing();
    RegisterMaterials();
    RegisterLevelTemplates();
    RegisterFindTemplates();
    RegisterViewer();
    RegisterWindowLayouts();
    RegisterCollectionLayouts();
    RegisterPreviewPictures();
    engine::SceneManager::Register(kFirstScene, BuildMainScene);
    engine::SceneManager::Register(ScenesManager::kEmptyScene, BuildEmptyScene);
    RegisterLevelScene();
}

}  // namespace brittle
