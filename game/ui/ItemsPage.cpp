/*
 * Clones one cell for each item in the page's share of the list, using the index and list that
 * ItemsList assigns beforehand.
 */
#include "game/ui/ItemsPage.h"

#include <algorithm>
#include <string>

#include "game/ui/ItemButton.h"
#include "game/ui/ItemsList.h"

namespace brittle {

void ItemsPage::Start() {
    if (index == -1) return;
    if (sourceItemButton) sourceItemButton->SetActive(false);
    if (!list || !sourceItemButton) return;
    const int first = list->itemsPerPage * index;
    // With 20 items at 9 per page, page 2 starts at 18 and ends at min(19, 26), so it gets two
    // cells.
    const int last = std::min(list->itemsCount - 1, first + list->itemsPerPage - 1);
    for (int i = first; i <= last; ++i) {
        auto clone = engine::Instantiate(sourceItemButton, sourceItemButton->transform().parent(), false);
        clone->name = "ItemButton (" + std::to_string(i) + ")";
        auto cell = clone->GetComponent<ItemButton>();
        // Set before activation, since the cell's Start looks up its record by it.
        if (cell) cell->index = i;
        clone->SetActive(true);
        itemButtons.push_back(cell);
    }
}

}  // namespace brittle
