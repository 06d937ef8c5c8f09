#include "content/layouts/LevelHud.h"

#include <functional>
#include <string>

#include "content/layouts/UiLayout.h"
#include "game/core/LevelKind.h"
#include "game/level/BombProgressIndicator.h"
#include "game/level/CoinsIndicator.h"
#include "game/level/FlashImage.h"
#include "game/level/FlyingImage.h"
#include "game/level/LosePanel.h"
#include "game/level/RegularProgressIndicator.h"
#include "game/level/StartCounter.h"
#include "game/level/StartDescription.h"
#include "game/level/TimeProgressIndicator.h"
#include "game/level/WinPanel.h"
#include "game/localization/Strings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"

namespace brittle {
namespace {

using engine::FontStyle;
using engine::GameObject;
using engine::Ref;
using engine::TextAlignment;
using engine::Transform;
using engine::Vector2;
using namespace layout;

constexpr engine::Color kGold{1.0f, 0.86f, 0.35f, 1.0f};

// Decoration that must not take the pointer: the taps go to the field or to the element behind.
Ref<engine::ui::Image> Decoration(const Ref<GameObject>& object, std::string_view sprite,
                                  engine::Color color = kWhite, bool sliced = false) {
    auto image = AddImage(object, sprite, color, sliced);
    image->raycastTarget = false;
    return image;
}

// A group that lets the pointer through everything below it.
Ref<engine::ui::CanvasGroup> PassThroughGroup(const Ref<GameObject>& object, float alpha = 1.0f) {
    auto group = object->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = alpha;
    group->blocksRaycasts = false;
    group->interactable = false;
    return group;
}

// A button of the art with a localized label; a click runs `onClick` while `owner` lives.
Ref<engine::ui::Button> LabelButton(std::string name, const Ref<Transform>& parent, const Place& place,
                                    std::string_view sprite, std::string_view key,
                                    const Ref<engine::Object>& owner, std::function<void()> onClick) {
    auto go = Element(std::move(name), parent, place);
    AddImage(go, sprite, kWhite, true);
    auto button = AddButton(go);
    button->onClick.Add(owner, std::move(onClick));
    AddButtonLabel(go, key);
    return button;
}

// The ribbon with the panel's title across the top of a result panel.
void PanelHeader(const Ref<GameObject>& panel, std::string_view key) {
    auto header = Element("Header", panel->transform(), At(kTop, {0, 10}, {760, 160}));
    Decoration(header, "panel_header", kWhite, true);
    auto title = Element("Title", header->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 14}, {-260, -40}});
    AddLabel(title, key, 60, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);
}

// ---- the coins counter, top left: the coin icon and the amount
struct Counter {
    Ref<CoinsIndicator> indicator;
    Ref<GameObject> icon;
};

// Its top-left corner from the safe area's, its size, and its coin's centre from its left edge: level with
// the settings button at the top right.
constexpr Vector2 kCounterPosition{40, -68};
constexpr Vector2 kCounterSize{340, 120};
constexpr float kCounterIconX = 70;

Counter BuildCoinsIndicator(const Ref<Transform>& parent) {
    auto root = Element("CoinsIndicator", parent, At(kTopLeft, kTopLeft, kCounterPosition, kCounterSize));
    Decoration(root, "panel_task", kWhite, true);
    auto icon = Element("Icon", root->transform(), At({0, 0.5f}, kCenter, {kCounterIconX, 0}, {110, 110}));
    Decoration(icon, "icon_coin");
    auto label = Element("Label", root->transform(), Place{{0, 0}, {1, 1}, kCenter, {70, 2}, {-160, -20}});
    auto text = AddText(label, 60, FontStyle::Bold, TextAlignment::MiddleLeft, kWhite);
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 60;
    text->resizeTextMinSize = 30;
    auto indicator = root->AddComponent<CoinsIndicator>();
    indicator->label = text;
    return {indicator, icon};
}

// ---- the task panel, under the object (whose top reaches up to the indicator on a 9:16 screen), clear of
// it on every phone shape; the field stays tappable through it
Ref<StartDescription> BuildStartDescription(const Ref<Transform>& parent) {
    auto root = Element("StartDescription", parent, At(kBottom, {0, 190}, {960, 200}));
    auto panel = root->AddComponent<StartDescription>();
    panel->canvasGroup = PassThroughGroup(root);
    Decoration(Element("Background", root->transform(), Fill()), "panel_task", kWhite, true);

    auto description =
        Element("Description", root->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 0}, {-90, -50}});
    panel->description = AddText(description, 56, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);
    panel->description->resizeTextForBestFit = true;
    panel->description->resizeTextMaxSize = 56;
    panel->description->resizeTextMinSize = 30;

    auto flash = Element("Flash", root->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 0}, {-90, -50}});
    panel->flash = AddText(flash, 56, FontStyle::Bold, TextAlignment::MiddleCenter, kGold);
    panel->flash->resizeTextForBestFit = true;
    panel->flash->resizeTextMaxSize = 56;
    panel->flash->resizeTextMinSize = 30;
    panel->flashCanvasGroup = PassThroughGroup(flash, 0.0f);
    return panel;
}

// ---- the countdown of Time levels, in the middle
Ref<GameObject> BuildStartCounter(const Ref<Transform>& parent) {
    auto root = Element("StartCounter", parent, Fill());
    auto counter = root->AddComponent<StartCounter>();
    // The item spans the safe area less a margin; its label half of that, so a word still fits the screen
    // at twice its size, by when it has faded to two thirds (StartCounter.h: it grows to 1.5, then to 3 as
    // it fades). A word too wide for it (the start word in some languages) shrinks to fit.
    auto item =
        Element("Item", root->transform(), Place{{0, 0.5f}, {1, 0.5f}, kCenter, {0, -150}, {-80, 500}});
    PassThroughGroup(item);
    // A soft shade behind the digit keeps it readable over white and pale objects.
    Decoration(Element("Shade", item->transform(), At(kCenter, {0, 0}, {560, 560})), "particle_soft",
               engine::Color(0, 0, 0, 0.5f));
    auto label = Element("Label", item->transform(), Place{{0.25f, 0}, {0.75f, 1}, kCenter, {0, 0}, {0, 0}});
    auto text =
        AddText(label, StartCounter::kDigitFontSize, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);
    text->horizontalOverflow = engine::ui::HorizontalWrap::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 40;
    text->resizeTextMaxSize = StartCounter::kDigitFontSize;
    item->SetActive(false);
    counter->sourceItem = item;
    return root;
}

// ---- the win panel, lower half: the find, the reward and the two ways on
Ref<GameObject> BuildWinPanel(const Ref<Transform>& parent, const Counter& counter) {
    auto root = Element("WinPanel", parent, At(kBottom, kBottom, {0, 40}, {960, 680}));
    AddImage(root, "panel_result", kWhite, true);  // takes every tap on the box: none reaches the field
    auto panel = root->AddComponent<WinPanel>();
    PanelHeader(root, "WinPanel_Title");

    auto found = Element("Found", root->transform(), At(kTop, {0, -165}, {820, 70}));
    AddLabel(found, "WinPanel_Found", 44, FontStyle::Regular, TextAlignment::MiddleCenter, kInk);
    auto description = Element("Description", root->transform(), At(kTop, {0, -235}, {820, 90}));
    panel->description = AddText(description, 64, FontStyle::Bold, TextAlignment::MiddleCenter, kInk);
    panel->description->resizeTextForBestFit = true;
    panel->description->resizeTextMaxSize = 64;
    panel->description->resizeTextMinSize = 36;

    auto coinsPanel = Element("CoinsPanel", root->transform(), At(kTop, {0, -340}, {560, 130}));
    Decoration(coinsPanel, "panel_task", kWhite, true);
    auto icon = Element("Icon", coinsPanel->transform(), At({0, 0.5f}, kCenter, {100, 0}, {120, 120}));
    Decoration(icon, "icon_coin");
    auto amount =
        Element("Coins", coinsPanel->transform(), Place{{0, 0}, {1, 1}, kCenter, {70, 2}, {-200, -20}});
    panel->coins = AddText(amount, 76, FontStyle::Bold, TextAlignment::MiddleLeft, kWhite);
    panel->coins->resizeTextForBestFit = true;
    panel->coins->resizeTextMaxSize = 76;
    panel->coins->resizeTextMinSize = 40;
    panel->coinsPanel = coinsPanel;
    // Hidden, the coins give up their 130 and the 15 above them (the description ends at 325 from the
    // top): the description then sits as far above the buttons as the coins did.
    panel->coinsPanelSpace = 145;
    panel->coinFromTarget = icon;
    panel->coinToTarget = counter.icon;
    panel->coinsIndicator = counter.indicator;

    const Ref<WinPanel> owner = panel;
    LabelButton("ReplayButton", root->transform(), At(kBottom, {-215, 50}, {380, 150}), "button_secondary",
                "Button_Replay", owner, [owner] {
                    if (owner) owner->OnReplayButtonClick();
                });
    LabelButton("NextButton", root->transform(), At(kBottom, {215, 50}, {380, 150}), "button_primary",
                "Button_Next", owner, [owner] {
                    if (owner) owner->OnNextButtonClick();
                });
    return root;
}

// ---- the lose panel, lower half: why, and a replay
Ref<GameObject> BuildLosePanel(const Ref<Transform>& parent) {
    auto root = Element("LosePanel", parent, At(kBottom, kBottom, {0, 40}, {960, 580}));
    AddImage(root, "panel_result", kWhite, true);  // takes every tap on the box
    auto panel = root->AddComponent<LosePanel>();
    PanelHeader(root, "LosePanel_Title");

    auto description = Element("Description", root->transform(), At(kTop, {0, -175}, {820, 170}));
    panel->description = AddText(description, 56, FontStyle::Regular, TextAlignment::MiddleCenter, kInk);
    panel->description->resizeTextForBestFit = true;
    panel->description->resizeTextMaxSize = 56;
    panel->description->resizeTextMinSize = 32;
    // What a Regular level (which cannot be lost) would say; the other kinds say their own reason.
    panel->description->SetText(Strings::Get("LosePanel_Description").ToString());

    const Ref<LosePanel> owner = panel;
    LabelButton("ReplayButton", root->transform(), At(kBottom, {0, 60}, {480, 160}), "button_primary",
                "LosePanel_TryAgain", owner, [owner] {
                    if (owner) owner->OnReplayButtonClick();
                });
    return root;
}

}  // namespace

LevelHud BuildLevelHud(const Ref<Transform>& safeArea) {
    LevelHud hud;
    const Counter counter = BuildCoinsIndicator(safeArea);
    hud.coinsIndicator = counter.indicator;
    hud.startDescription = BuildStartDescription(safeArea);
    hud.startCounter = BuildStartCounter(safeArea);

    hud.winPanel = BuildWinPanel(safeArea, counter);
    hud.losePanel = BuildLosePanel(safeArea);

    // The coins of the show fly over everything of the HUD: their layer is built last. The flash sits on
    // the counter's coin icon.
    auto coinsLayer = Element("CoinsLayer", safeArea, Fill());
    auto coin = Element("Coin", coinsLayer->transform(), At(kTopLeft, {0, 0}, {100, 100}));
    Decoration(coin, "icon_coin");
    PassThroughGroup(coin, 0.0f);
    coin->AddComponent<FlyingImage>();
    coin->SetActive(false);
    const Vector2 counterIcon{kCounterPosition.x + kCounterIconX, kCounterPosition.y - kCounterSize.y / 2};
    auto flash =
        Element("FlashCoin", coinsLayer->transform(), At(kTopLeft, kCenter, counterIcon, {160, 160}));
    Decoration(flash, "coin_flash");
    PassThroughGroup(flash, 0.0f);
    flash->AddComponent<FlashImage>();
    flash->SetActive(false);

    auto win = hud.winPanel->GetComponent<WinPanel>();
    win->sourceCoin = coin;
    win->sourceFlashCoin = flash;
    hud.winPanel->SetActive(false);
    hud.losePanel->SetActive(false);
    return hud;
}

// ---- the progress indicator templates, each filling a 900 x 200 container: the task text on top, the
// progress below it
namespace {

// The description label with its canvas group (transparent until the start description hides).
void AddDescription(ProgressIndicator& indicator, const Ref<Transform>& root) {
    auto description = Element("Description", root, Place{{0, 1}, {1, 1}, kTop, {0, 0}, {0, 110}});
    indicator.description = AddText(description, 44, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);
    indicator.description->resizeTextForBestFit = true;
    indicator.description->resizeTextMaxSize = 44;
    indicator.description->resizeTextMinSize = 24;
    indicator.descriptionCanvasGroup = PassThroughGroup(description, 0.0f);
}

struct SliderParts {
    Ref<engine::ui::Slider> slider;
    Ref<GameObject> fill;
};

// A slider that shows progress and cannot be dragged: nothing in it takes the pointer.
SliderParts AddProgressSlider(const Ref<Transform>& root) {
    auto go = Element("Slider", root, At(kBottom, {0, 36}, {860, 48}));
    PassThroughGroup(go);
    Decoration(Element("Background", go->transform(), Fill()), "slider_track", kWhite, true);
    auto area = Element("Fill Area", go->transform(), Fill(4));
    auto fill = Element("Fill", area->transform(), Fill());
    Decoration(fill, "slider_fill", kWhite, true);
    auto slider = go->AddComponent<engine::ui::Slider>();
    slider->interactable = false;
    slider->fillRect = RectOf(fill);
    return {slider, fill};
}

template <class T>
Ref<GameObject> SliderIndicator(LevelKind kind) {
    auto root = Element("ProgressIndicator_" + std::string(LevelKindName(kind)), {}, Fill());
    auto indicator = root->AddComponent<T>();
    AddDescription(*indicator, root->transform());
    const SliderParts parts = AddProgressSlider(root->transform());
    indicator->slider = parts.slider;
    indicator->sliderFill = parts.fill;
    return root;
}

// The row of hit marks: one 34-unit mark per allowed tap, 2 apart, centred, so 25 marks fill the 900 units.
Ref<GameObject> BombIndicator() {
    auto root = Element("ProgressIndicator_Bomb", {}, Fill());
    auto indicator = root->AddComponent<BombProgressIndicator>();
    AddDescription(*indicator, root->transform());
    auto row = Element("HitMarks", root->transform(), At(kBottom, {0, 30}, {900, 60}));
    auto layout = row->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = 2;
    layout->childAlignment = engine::ui::ChildAlignment::MiddleCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto mark = Element("HitItem", row->transform(), At(kCenter, {0, 0}, {34, 34}));
    Decoration(mark, "hit_mark_empty");
    auto fill = Element("Fill", mark->transform(), Fill());
    Decoration(fill, "hit_mark_filled");
    mark->AddComponent<HitItem>()->fill = fill;
    indicator->sourceHitItem = mark;
    return root;
}

}  // namespace

// Each kind's indicator is a component of its own: what it measures differs in code (pieces broken, the
// chain's progress, the time left, the taps used).
void RegisterProgressIndicatorTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate(ProgressIndicatorPath(LevelKind::Regular),
                                [] { return SliderIndicator<RegularProgressIndicator>(LevelKind::Regular); });
    Resources::RegisterTemplate(ProgressIndicatorPath(LevelKind::Fragile),
                                [] { return SliderIndicator<FragileProgressIndicator>(LevelKind::Fragile); });
    Resources::RegisterTemplate(ProgressIndicatorPath(LevelKind::Chain),
                                [] { return SliderIndicator<ChainProgressIndicator>(LevelKind::Chain); });
    Resources::RegisterTemplate(ProgressIndicatorPath(LevelKind::Time),
                                [] { return SliderIndicator<TimeProgressIndicator>(LevelKind::Time); });
    Resources::RegisterTemplate(ProgressIndicatorPath(LevelKind::Bomb), BombIndicator);
}

}  // namespace brittle
