/*
 * Looks up the enclosing window once in Awake and forwards each click to it; a click does nothing
 * when there is no window to forward to.
 */
#include "game/ui/WindowButton.h"

#include "game/ui/Window.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace brittle {

void WindowButton::Awake() {
    mWindow = GetComponentInParent<Window>(true);
    if (auto button = GetComponent<engine::ui::Button>())
        button->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnClick(); });
}

void WindowButton::OnClick() {
    if (!mWindow) return;
    if (action == Action::Close)
        mWindow->Close();
    else
        mWindow->OnOutsideClick();
}

}  // namespace brittle
