#pragma once
// SettingsButton: on a button of the level screen; a click opens the settings window (animated).

#include "platform/core/Component.h"

namespace brittle {

class SettingsButton : public engine::Behaviour<SettingsButton> {
public:
    static constexpr const char* kWindowName = "SettingsWindow";

    // WindowsManager::ShowWindow("SettingsWindow", false).
    void OnClick();

protected:
    void Awake() override;  // binds the Button on the same object to OnClick
};

}  // namespace brittle
