/*
 * Collection items that fill their pictures and labels once, in Start, from the profile record at
 * their index. Sprite paths are built from the record's id in lower case.
 */
#include "game/ui/ItemButton.h"

#include <cctype>

#include "game/core/ResourcePaths.h"
#include "game/profile/Profile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace brittle {

std::string ItemButton::CountText(int count, int maxCount) {
    return std::to_string(count) + "/" + std::to_string(maxCount);
}

std::string ItemButton::Lower(std::string_view id) {
    std::string out(id);
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string GemItem::FillPath(std::string_view gemId) {
    // Only the part before the first underscore counts: "Ruby_Big" and "Ruby" both end in
    // "ruby_fill". Without an underscore, cut is npos and substr keeps the whole id.
    const size_t cut = gemId.find('_');
    return kGemPreviewsPath + Lower(gemId.substr(0, cut)) + "_fill";
}

void HammerItem::Start() {
    // An index outside the list leaves the item as its layout made it.
    if (index < 0 || size_t(index) >= Profile::hammers.size()) return;
    const HammerProfile& hammer = *Profile::hammers[size_t(index)];
    if (icon) {
        icon->SetSprite(kHammerPreviewsPath + Lower(hammer.info.id));
        icon->SetNativeSize();
        icon->SetFillAmount(1);
    }
}

void TreasureItem::Start() {
    if (index < 0 || size_t(index) >= Profile::treasures.size()) return;
    const TreasureProfile& treasure = *Profile::treasures[size_t(index)];
    if (icon) {
        icon->SetSprite(kTreasurePreviewsPath + Lower(treasure.info.id));
        icon->SetNativeSize();
        icon->SetFillAmount(1);
    }
    if (label) label->SetText(CountText(treasure.count(), treasure.maxCount));
}

void GemItem::Start() {
    if (index < 0 || size_t(index) >= Profile::gems.size()) return;
    const GemProfile& gem = *Profile::gems[size_t(index)];
    // The icon is filled by the share found: 3 of 4 gives 0.75, where integer division would give
    // 0.
    if (icon) {
        icon->SetSprite(kGemPreviewsPath + Lower(gem.info.id));
        // A gem no level hides has nothing to reveal: shown empty rather than as 0 / 0.
        icon->SetFillAmount(gem.maxCount > 0 ? float(gem.count()) / float(gem.maxCount) : 0.0f);
    }
    if (fill) fill->SetSprite(FillPath(gem.info.id));
    if (label) label->SetText(CountText(gem.count(), gem.maxCount));
}

}  // namespace brittle
