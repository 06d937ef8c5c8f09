/*
 * Builds the three collection windows (hammers, treasures, gems) from one shared layout and
 * registers a builder for each as a resource template. The builder puts the window component on
 * the root first, then creates the backdrop, header, close button and paged list, and stores the
 * parts in the fields of the window, the list and the cell as it goes. Only one page, one cell and
 * one page dot are made, as sources that the list and page components refer to. The cell kind
 * travels from the registration down to the cell and decides its component and which parts it has.
 */
#include "content/layouts/CollectionLayouts.h"

#include <functional>
#include <string>

#include "content/layouts/UiLayout.h"
#include "game/core/ResourcePaths.h"
#include "game/ui/CollectionWindows.h"
#include "game/ui/ItemButton.h"
#include "game/ui/ItemsList.h"
#include "game/ui/ItemsPage.h"
#include "game/ui/ItemsPageButton.h"
#include "game/ui/SafeArea.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace brittle {
namespace {

using engine::FontStyle;
using engine::GameObject;
using engine::Ref;
using engine::TextAlignment;
using engine::Vector2;
using namespace layout;

// The collections' backdrop: a warm brown under the cream panels.
constexpr engine::Color kBackdrop{0.42f, 0.27f, 0.17f, 1};

// These sizes depend on each other. The box less its inset on both sides leaves a page of 920 x
// 1160; three columns need 3 * 300 + 2 * 10 = 920, the full width, and three rows 3 * 370 + 2 * 16
// = 1142. A wider cell or gap, or a larger inset, would push the columns past the page.
constexpr Vector2 kBoxSize{1000, 1240};
constexpr float kBoxInset = 40;
constexpr Vector2 kCellSize{300, 370};
constexpr Vector2 kCellSpacing{10, 16};
constexpr Vector2 kPreviewSize{240, 240};  // the preview pictures' pixel size

enum class Cell { Hammer, Treasure, Gem };

// The icon stretches with the button and stays 50 units smaller each way, so a 176 button gets a
// 126 icon. It ignores the pointer, which leaves the taps to the round image underneath that
// belongs to the button.
Ref<engine::ui::Button> RoundButton(std::string name, const Ref<engine::Transform>& parent,
                                    const Place& place, std::string_view icon) {
    auto go = Element(std::move(name), parent, place);
    AddImage(go, "button_round");
    auto button = AddButton(go);
    auto iconObject = Element("Icon", go->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 3}, {-50, -50}});
    AddImage(iconObject, icon)->raycastTarget = false;
    return button;
}

// One cell: the panel, the pictures and the count.
void BuildCell(const Ref<GameObject>& cell, Cell kind) {
    // The panel and the pictures of a cell all ignore the pointer, so a drag that starts on one of
    // them can reach the clear image behind the pages.
    AddImage(cell, "panel_cell", kWhite, true)->raycastTarget = false;
    // Each kind must have its own case below: `item` is used without a check afterwards, so a new
    // kind without a case would dereference null.
    ItemButton* item = nullptr;
    switch (kind) {
        case Cell::Hammer:
            item = cell->AddComponent<HammerItem>().Get();
            break;
        case Cell::Treasure:
            item = cell->AddComponent<TreasureItem>().Get();
            break;
        case Cell::Gem:
            item = cell->AddComponent<GemItem>().Get();
            break;
    }
    // Cells with a count label lift their picture by 30 to make room for it. In a 370 high cell
    // the lifted picture ends 90 below the centre and the label's top is at 22 + 70 - 185 = -93,
    // so they just clear each other; hammers have no label and stay centred.
    const Vector2 pictureAt{0, kind == Cell::Hammer ? 0.0f : 30.0f};
    if (kind == Cell::Gem) {
        // The family's silhouette behind; the gem's own picture revealed from the bottom by its count.
        auto fill = Element("Fill", cell->transform(), At(kCenter, pictureAt, kPreviewSize));
        item->fill = AddImage(fill, "");
        item->fill->raycastTarget = false;
    }
    auto icon = Element("Icon", cell->transform(), At(kCenter, pictureAt, kPreviewSize));
    item->icon = AddImage(icon, "");
    item->icon->raycastTarget = false;
    item->icon->preserveAspect = true;
    if (kind == Cell::Gem) {
        item->icon->type = engine::ui::ImageType::Filled;
        item->icon->fillMethod = engine::ui::FillMethod::Vertical;
        item->icon->fillOrigin = 0;
    }
    // Hammer cells leave `label` unset here, as all but the gem cells do with `fill`.
    if (kind != Cell::Hammer) {
        auto label = Element("Label", cell->transform(), At({0.5f, 0}, {0.5f, 0}, {0, 22}, {260, 70}));
        item->label = AddText(label, 52, FontStyle::Bold, TextAlignment::MiddleCenter, kInk);
    }
}

// The paged list inside the box, with its page dots and arrows under it.
Ref<ItemsList> BuildItemsList(const Ref<engine::Transform>& page, Cell kind) {
    auto box = Element("Box", page, At(kCenter, {0, -40}, kBoxSize));
    AddImage(box, "panel_window", kWhite, true);
    auto list = box->AddComponent<ItemsList>();

    auto pages = Element("Pages", box->transform(), Fill(kBoxInset));
    AddImage(pages, "", engine::Color(1, 1, 1, 0));  // catches the drags on the whole view
    pages->AddComponent<engine::ui::RectMask>();
    auto scroll = pages->AddComponent<engine::ui::ScrollRect>();
    // The content is pinned to the view's left edge at full height and grows to the right, one page per
    // view width.
    auto content = Element("Content", pages->transform(), Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    auto pagesGrid = content->AddComponent<engine::ui::GridLayoutGroup>();
    pagesGrid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedRowCount;
    pagesGrid->constraintCount = 1;
    // The same 920 x 1160 as the view, which is the box inset by 40 on each side, so one page
    // fills the view exactly.
    pagesGrid->cellSize = kBoxSize - Vector2(2 * kBoxInset);
    // The content starts with no width of its own and takes it from the grid: at 920 per page and
    // no spacing set, three pages make it 2760 wide.
    content->AddComponent<engine::ui::ContentSizeFitter>()->horizontalFit =
        engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RectOf(content);
    scroll->viewport = RectOf(pages);
    list->pagesScrollRect = scroll;
    list->pagesScrollContent = RectOf(content);

    auto sourcePage = Element("Page", content->transform(), Fill());
    auto cells = sourcePage->AddComponent<engine::ui::GridLayoutGroup>();
    cells->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = 3;
    cells->cellSize = kCellSize;
    cells->spacing = kCellSpacing;
    cells->childAlignment = engine::ui::ChildAlignment::MiddleCenter;
    auto itemsPage = sourcePage->AddComponent<ItemsPage>();
    auto sourceCell = Element("ItemButton", sourcePage->transform(), At(kCenter, {0, 0}, kCellSize));
    BuildCell(sourceCell, kind);
    itemsPage->sourceItemButton = sourceCell;
    list->sourcePage = sourcePage;

    // The box is centred at -40 and its bottom edge is at -40 - 620 = -660; the row's centre goes
    // 90 below that, at -750.
    auto dots = Element("PageButtons", page, At(kCenter, {0, -40 - kBoxSize.y / 2 - 90}, {560, 96}));
    auto row = dots->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->spacing = 24;
    // Without forced expansion the dots keep their 72 units and gather in the middle. Six dots
    // take 6 * 72 + 5 * 24 = 552 of the row's 560; a seventh would need 648 and spill over.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = engine::ui::ChildAlignment::MiddleCenter;
    auto sourceDot = Element("PageButton", dots->transform(), At(kCenter, {0, 0}, {72, 72}));
    AddImage(sourceDot, "page_dot");
    AddButton(sourceDot);
    auto dot = sourceDot->AddComponent<ItemsPageButton>();
    auto lit = Element("Selection", sourceDot->transform(), Fill());
    dot->selection = AddImage(lit, "page_dot_selected");
    // The selection covers the whole dot, so it must let taps through to the button below it.
    dot->selection->raycastTarget = false;
    list->sourcePageButton = sourceDot;

    // Must match the height of the dots' row above. At 400 from the centre and 150 wide, the
    // arrows' inner edges are at 325, clear of the row's ends at 280.
    const float arrowsY = -40 - kBoxSize.y / 2 - 90;
    list->prevButton = RoundButton("PrevButton", page, At(kCenter, {-400, arrowsY}, {150, 150}), "icon_back");
    list->nextButton = RoundButton("NextButton", page, At(kCenter, {400, arrowsY}, {150, 150}), "icon_next");
    return list;
}

using AddWindow = std::function<Ref<ItemsWindow>(const Ref<GameObject>&)>;

// Not a template itself: `addWindow` hides the concrete window type, and the rest of the layout
// needs only the shared ItemsWindow fields.
Ref<GameObject> BuildCollectionWindow(const char* name, const AddWindow& addWindow, Cell kind,
                                      std::string_view titleKey) {
    auto root = Element(name, {}, Fill());
    // Has to come first, because the steps below store their parts in this component.
    Ref<ItemsWindow> window = addWindow(root);

    auto background = Element("Background", root->transform(), Fill());
    AddImage(background, "", kBackdrop);  // catches every tap: nothing behind the page is touched
    window->background = background->AddComponent<engine::ui::CanvasGroup>();
    // Backdrop and container both start transparent and inactive, so a freshly built window shows
    // nothing until both are activated and faded in.
    window->background->alpha = 0;
    background->SetActive(false);

    auto container = Element("Container", root->transform(), Fill());
    window->container = container->AddComponent<engine::ui::CanvasGroup>();
    window->container->alpha = 0;
    // Header, close button and list go under this object, while the backdrop stays outside it and
    // keeps filling the whole window.
    auto safe = Element("SafeArea", container->transform(), Fill());
    safe->AddComponent<SafeArea>();
    const Ref<engine::Transform> page = safe->transform();

    auto header = Element("Header", page, At(kTop, {0, -250}, {860, 180}));
    AddImage(header, "panel_header", kWhite, true)->raycastTarget = false;
    auto title = Element("Title", header->transform(), Place{{0, 0}, {1, 1}, kCenter, {0, 16}, {-280, -40}});
    AddLabel(title, titleKey, 68, FontStyle::Bold, TextAlignment::MiddleCenter, kWhite);

    window->closeButton =
        RoundButton("CloseButton", page, At({1, 1}, {1, 1}, {-40, -40}, {176, 176}), "icon_close");
    window->itemsList = BuildItemsList(page, kind);
    container->SetActive(false);
    return root;
}

// The builder keeps `titleKey` as a view, not a copy of the text, so the key must outlive the
// registration; string literals do.
template <class W>
void RegisterCollectionWindow(Cell kind, std::string_view titleKey) {
    engine::Resources::RegisterTemplate(std::string(kWindowsPath) + W::kName, [kind, titleKey] {
        return BuildCollectionWindow(
            W::kName, [](const Ref<GameObject>& root) -> Ref<ItemsWindow> { return root->AddComponent<W>(); },
            kind, titleKey);
    });
}

}  // namespace

// A window can be loaded by its path only after this has run.
void RegisterCollectionLayouts() {
    RegisterCollectionWindow<HammersWindow>(Cell::Hammer, "HammersWindow_Title");
    RegisterCollectionWindow<TreasuresWindow>(Cell::Treasure, "TreasuresWindow_Title");
    RegisterCollectionWindow<GemsWindow>(Cell::Gem, "GemsWindow_Title");
}

}  // namespace brittle
