/*
 * Turns a click of the Button on the same object into an OnClick event carrying this component,
 * from which ItemsList reads the page index.
 */
#include "game/ui/ItemsPageButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace brittle {

void ItemsPageButton::Awake() {
    if (auto button = GetComponent<engine::ui::Button>())
        button->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnButtonClick(); });
}

void ItemsPageButton::OnButtonClick() {
    OnClick.Invoke(engine::Ref<ItemsPageButton>(this));
}

void ItemsPageButton::SetSelected(bool state) {
    if (selection) selection->gameObject().SetActive(state);
}

}  // namespace brittle
