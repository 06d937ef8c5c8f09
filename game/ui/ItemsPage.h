#pragma once
// ItemsPage: one page of a collection list. Before its first frame it clones its source cell once per item
// of its page (items itemsPerPage * index .. at most itemsCount - 1), named "ItemButton (i)", each told its
// item's index. The source page itself (index -1) builds nothing.

#include <vector>

#include "platform/engine/Engine.h"

namespace brittle {

class ItemButton;
class ItemsList;

class ItemsPage : public engine::Behaviour<ItemsPage> {
public:
    engine::Ref<engine::GameObject> sourceItemButton;  // inactive; carries an ItemButton
    engine::Ref<ItemsList> list;
    int index = -1;
    std::vector<engine::Ref<ItemButton>> itemButtons;

protected:
    void Start() override;
};

}  // namespace brittle
