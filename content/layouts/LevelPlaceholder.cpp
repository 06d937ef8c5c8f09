/*
 * Builds a bare level scene when the scene manager loads the name registered for it.
 * RegisterLevelPlaceholder hands over the builder, which creates a camera first and then a canvas
 * holding a safe area. CreateSettingsButton fills that area and is public, so another screen can
 * use it.
 */
#include "content/layouts/LevelPlaceholder.h"

#include "content/layouts/UiLayout.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SettingsButton.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace brittle {
namespace {

void BuildLevelPlaceholder() {
    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, 1, -10});
    auto camera = cameraObject->AddComponent<engine::Camera>();
    // With no current level the camera keeps its own default background instead of reading through
    // a null pointer.
    if (Profile::currentLevel) camera->backgroundColor = Profile::currentLevel->info.backColor;

    auto canvas = layout::ScreenCanvas("LevelCanvas", {}, 0);
    auto safe = layout::Element("SafeArea", canvas->transform(), layout::Fill());
    safe->AddComponent<SafeArea>();
    CreateSettingsButton(safe->transform());
}

}  // namespace

engine::Ref<engine::GameObject> CreateSettingsButton(const engine::Ref<engine::Transform>& panel) {
    auto button =
        layout::Element("SettingsButton", panel, layout::At({1, 1}, {1, 1}, {-40, -40}, {176, 176}));
    layout::AddImage(button, "button_round");
    layout::AddButton(button);
    button->AddComponent<SettingsButton>();
    auto icon = layout::Element("Icon", button->transform(), layout::At({0.5f, 0.5f}, {0, 4}, {110, 110}));
    // The icon takes no hits, so a tap on it lands on the button behind it.
    layout::AddImage(icon, "icon_settings")->raycastTarget = false;
    return button;
}

void RegisterLevelPlaceholder() {
    engine::SceneManager::Register(ScenesManager::kLevelScene, BuildLevelPlaceholder);
}

}  // namespace brittle
