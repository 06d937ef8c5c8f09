#pragma once
// The three collection windows, full-screen pages over the level screen ("Windows/HammersWindow",
// "Windows/TreasuresWindow", "Windows/GemsWindow"). Each holds one ItemsList and, on creation, tells it how
// many items its profile list has. Unlike the settings window they keep their template's backdrop: the
// creation step of FullscreenWindow does not run, the show activates the background and the container and
// fades them in from the template's alphas. The close button's handler closes the window.

#include "game/ui/FullscreenWindow.h"

namespace engine::ui {
class Button;
}

namespace brittle {

class ItemsList;

class ItemsWindow : public engine::Behaviour<ItemsWindow, FullscreenWindow> {
public:
    engine::Ref<ItemsList> itemsList;
    engine::Ref<engine::ui::Button> closeButton;  // bound to OnCloseButtonClick when the window is created

    void OnCloseButtonClick();

protected:
    void Awake() override;
    // The number of records the window shows.
    virtual int ItemsCount() const { return 0; }
};

class HammersWindow : public engine::Behaviour<HammersWindow, ItemsWindow> {
public:
    static constexpr const char* kName = "HammersWindow";

protected:
    int ItemsCount() const override;
};

class TreasuresWindow : public engine::Behaviour<TreasuresWindow, ItemsWindow> {
public:
    static constexpr const char* kName = "TreasuresWindow";

protected:
    int ItemsCount() const override;
};

class GemsWindow : public engine::Behaviour<GemsWindow, ItemsWindow> {
public:
    static constexpr const char* kName = "GemsWindow";

protected:
    int ItemsCount() const override;
};

}  // namespace brittle
