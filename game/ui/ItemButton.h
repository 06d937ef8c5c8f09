#pragma once
// ItemButton: the base of the cells of a collection list. `index` is the item's position in its profile
// list (-1 for the source cell, which shows nothing). The cells only show: they react to no tap, and they
// show the profile as it was when the window opened.
//
// clang-format off
//   cell         record                    icon                                  fill                 label
//   HammerItem   Profile::hammers[index]   "Hammers/Previews/" + id, native size  untouched            untouched
//   TreasureItem Profile::treasures[index] "Treasures/Previews/" + id, native     untouched            count/max
//   GemItem      Profile::gems[index]      "Treasures/Gems/Previews/" + id,       the family's "_fill"  count/max
//                                          filled count / max (0 when max is 0)
// clang-format on
// Ids are lower-cased in the paths; numbers are plain decimals without grouping ("3/5").

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace brittle {

class ItemButton : public engine::Behaviour<ItemButton> {
public:
    int index = -1;
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> label;

    // "3/5".
    static std::string CountText(int count, int maxCount);
    static std::string Lower(std::string_view id);
};

class HammerItem : public engine::Behaviour<HammerItem, ItemButton> {
protected:
    void Start() override;
};

class TreasureItem : public engine::Behaviour<TreasureItem, ItemButton> {
protected:
    void Start() override;
};

class GemItem : public engine::Behaviour<GemItem, ItemButton> {
public:
    // The family's silhouette: "Treasures/Gems/Previews/" + the lower-cased id before its first "_" +
    // "_fill".
    static std::string FillPath(std::string_view gemId);

protected:
    void Start() override;
};

}  // namespace brittle
