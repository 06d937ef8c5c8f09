#pragma once
// ItemsPageButton: one dot of a collection list's page row. A click invokes OnClick with the button (the
// list scrolls to its page); `selection` is shown while its page is the current one.

#include "platform/engine/Engine.h"

namespace engine::ui {
class Image;
}

namespace brittle {

class ItemsPageButton : public engine::Behaviour<ItemsPageButton> {
public:
    engine::Event<engine::Ref<ItemsPageButton>> OnClick;
    engine::Ref<engine::ui::Image> selection;
    int index = 0;

    void OnButtonClick();
    void SetSelected(bool state);

protected:
    void Awake() override;  // binds the Button on the same object to OnButtonClick
};

}  // namespace brittle
