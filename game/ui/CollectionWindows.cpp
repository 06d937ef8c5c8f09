#include "game/ui/CollectionWindows.h"

#include "game/profile/Profile.h"
#include "game/ui/ItemsList.h"
#include "platform/ui/Button.h"

namespace brittle {

void ItemsWindow::Awake() {
    // FullscreenWindow's creation step is not run: the template's backdrop and alphas stand.
    if (itemsList) itemsList->itemsCount = ItemsCount();
    if (closeButton)
        closeButton->onClick.Add(engine::Ref<engine::Object>(this), [this] { OnCloseButtonClick(); });
}

void ItemsWindow::OnCloseButtonClick() {
    Close();
}

int HammersWindow::ItemsCount() const {
    return int(Profile::hammers.size());
}
int TreasuresWindow::ItemsCount() const {
    return int(Profile::treasures.size());
}
int GemsWindow::ItemsCount() const {
    return int(Profile::gems.size());
}

}  // namespace brittle
