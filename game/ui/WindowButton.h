#pragma once
// WindowButton: binds the Button on its object to the window it belongs to (the nearest Window above it),
// the way a layout binds a close button or the dimmed area around a dialog's box:
//   Close         Window::Close(): the window hides at once, whether or not its show has completed
//   OutsideClick  Window::OnOutsideClick(): the cancel gesture (OnCancel, then Close), only once shown

#include "platform/core/Component.h"

namespace brittle {

class Window;

class WindowButton : public engine::Behaviour<WindowButton> {
public:
    enum class Action { Close, OutsideClick };

    Action action = Action::Close;

    void OnClick();

protected:
    void Awake() override;

private:
    engine::Ref<Window> mWindow;
};

}  // namespace brittle
