/*
 * Binds the Button on its own object, if there is one, to a WindowsManager request for the window
 * named by kWindowName.
 */
#include "game/ui/SettingsButton.h"

#include "game/ui/WindowsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace brittle {

void SettingsButton::Awake() {
    if (auto button = GetComponent<engine::ui::Button>())
        button->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnClick(); });
}

void SettingsButton::OnClick() {
    WindowsManager::ShowWindow(kWindowName, false);
}

}  // namespace brittle
