// The collection windows through the shipped templates: pages and cells per item count, snapping to the
// nearest page (halves to the even one), a finger stopping a scroll, the page buttons and arrows, the
// cells' counts and the gem's revealed share, and a fresh list at every opening.

#include <cmath>

#include "content/layouts/PreviewPictures.h"
#include "game/profile/Profile.h"
#include "game/ui/CollectionWindows.h"
#include "game/ui/ItemButton.h"
#include "game/ui/ItemsList.h"
#include "game/ui/ItemsPage.h"
#include "game/ui/ItemsPageButton.h"
#include "platform/input/InputEvent.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

using engine::Ref;

class CollectionWindowsTest : public GameUiTest {
protected:
    CollectionWindowsTest() { Start(); }

    // Opens a window; with itemsCount >= 0 the list is told that many items before it builds.
    Ref<ItemsList> Open(const char* name, int itemsCount = -1) {
        Ref<ItemsWindow> window = WindowsManager::ShowWindow(name, true).As<ItemsWindow>();
        EXPECT_TRUE(window) << name;
        if (!window) return {};
        Ref<ItemsList> list = window->itemsList;
        if (itemsCount >= 0) list->itemsCount = itemsCount;
        EXPECT_GT(FramesUntil([&] { return list->inited; }, 10), 0) << "laid out within two frames";
        return list;
    }
    static float Position(const Ref<ItemsList>& list) {
        return list->pagesScrollRect->horizontalNormalizedPosition();
    }
    // Frames enough for a scroll to end (0.5 s) and the list to come to rest.
    void Settle() { Frame(int(0.8 / kFrame)); }
    // The middle of the pages' view, in screen pixels.
    engine::Vector2 ViewCentre(const Ref<ItemsList>& list) {
        auto rect = list->pagesScrollRect->GetComponent<engine::ui::RectTransform>();
        auto canvas = rect->GetComponentInParent<engine::ui::Canvas>();
        const engine::Vector3 p = canvas->WorldToScreenPoint(rect->position());
        return {p.x, p.y};
    }
};

TEST_F(CollectionWindowsTest, PagesAndCellsFollowTheItemCount) {
    struct Case {
        int items;
        std::vector<std::vector<int>> pages;  // the item indexes each page holds
    };
    const Case cases[] = {
        {20, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16, 17}, {18, 19}}},
        {9, {{0, 1, 2, 3, 4, 5, 6, 7, 8}}},
        {10, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {9}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Ref<ItemsList> list = Open(HammersWindow::kName, c.items);
        ASSERT_EQ(list->pages.size(), c.pages.size());
        ASSERT_EQ(list->pageButtons.size(), c.pages.size());
        for (size_t k = 0; k < c.pages.size(); ++k) {
            const std::string n = std::to_string(k);
            EXPECT_EQ(list->pages[k]->gameObject().name, "Page (" + n + ")");
            EXPECT_EQ(list->pageButtons[k]->gameObject().name, "PageButton (" + n + ")");
            EXPECT_EQ(list->pageButtons[k]->index, int(k));
            std::vector<int> indexes;
            for (const auto& cell : list->pages[k]->itemButtons) {
                EXPECT_EQ(cell->gameObject().name, "ItemButton (" + std::to_string(cell->index) + ")");
                indexes.push_back(cell->index);
            }
            EXPECT_EQ(indexes, c.pages[k]);
        }
        Frame(30);  // the per-frame logic runs on any count, none included
        EXPECT_EQ(Position(list), 0.0f);
        WindowsManager::HideAllWindows(true);
        Frame();
    }
}

TEST_F(CollectionWindowsTest, AReleaseSnapsToTheNearestPageHalvesToEven) {
    struct Case {
        float released;  // where the finger leaves the list (5 pages: a page every 0.25)
        float snapped;
    };
    const Case cases[] = {{0.375f, 0.5f}, {0.625f, 0.5f}, {0.6f, 0.5f}, {0.7f, 0.75f}, {0.1f, 0.0f}};
    Ref<ItemsList> list = Open(HammersWindow::kName, 45);
    ASSERT_EQ(list->pageCount(), 5);
    const engine::Vector2 at = ViewCentre(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.released);
        input_->Down(engine::Time::frameCount() + 1, at);
        Frame(2);
        list->pagesScrollRect->SetHorizontalNormalizedPosition(c.released);
        Frame(2);
        input_->Up(engine::Time::frameCount() + 1, at);
        Frame(2);
        EXPECT_TRUE(list->scrollTween) << "one snap after the release";
        Settle();
        EXPECT_NEAR(Position(list), c.snapped, 1e-4);
        EXPECT_EQ(list->pageIndex, int(std::lround(c.snapped * 4)));
        for (const auto& button : list->pageButtons)
            EXPECT_EQ(button->selection->gameObject().activeSelf(), button->index == list->pageIndex);
        // No second snap until the next touch: moved by code, the list stays where it is put.
        list->pagesScrollRect->SetHorizontalNormalizedPosition(0.4f);
        Settle();
        EXPECT_NEAR(Position(list), 0.4f, 1e-4);
    }
}

// A drag with the mouse, as a player makes it: press, move left past half a page, hold, release: the list
// follows the pointer and settles on the next page; a short drag back settles on the page it left.
TEST_F(CollectionWindowsTest, AMouseDragScrollsAndSettlesOnAPage) {
    Ref<ItemsList> list = Open(HammersWindow::kName, 27);  // 3 pages
    const engine::Vector2 at = ViewCentre(list);
    auto drag = [&](float dx) {
        input_->Post(engine::InputEvent::MouseButton(0, true, at));
        Frame();
        for (int i = 1; i <= 10; ++i) {
            input_->Post(engine::InputEvent::MouseMove(at + engine::Vector2(dx * float(i) / 10, 0)));
            Frame();
        }
        Frame(10);  // held still before letting go: no fling
        input_->Post(engine::InputEvent::MouseButton(0, false, at + engine::Vector2(dx, 0)));
        Frame();
        Settle();
        Settle();
    };
    const float page = float(engine::Screen::width()) * 0.8f;  // most of a page's width on the screen
    drag(-page);
    EXPECT_NEAR(Position(list), 0.5f, 1e-3) << "dragged left past half a page: the second page";
    EXPECT_EQ(list->pageIndex, 1);
    drag(page * 0.2f);
    EXPECT_NEAR(Position(list), 0.5f, 1e-3) << "a short drag back returns to the page";
    drag(page);
    EXPECT_NEAR(Position(list), 0.0f, 1e-3);
    EXPECT_TRUE(list->pageButtons[0]->selection->gameObject().activeSelf());
}

TEST_F(CollectionWindowsTest, AFingerStopsAScrollAndTheReleaseSnapsAgain) {
    Ref<ItemsList> list = Open(HammersWindow::kName, 45);
    list->ScrollToPage(4);
    Frame(6);  // on its way
    const float moving = Position(list);
    ASSERT_GT(moving, 0.1f);
    ASSERT_LT(moving, 0.9f);
    const engine::Vector2 at = ViewCentre(list);
    input_->Down(engine::Time::frameCount() + 1, at);
    Frame();
    EXPECT_FALSE(list->scrollTween) << "the finger going down kills the scroll";
    const float stopped = Position(list);
    Frame(10);
    EXPECT_NEAR(Position(list), stopped, 1e-5) << "it stays where the finger stopped it";
    input_->Up(engine::Time::frameCount() + 1, at);
    Settle();
    const float nearest = std::round(stopped * 4) / 4;
    EXPECT_NEAR(Position(list), nearest, 1e-4);
}

TEST_F(CollectionWindowsTest, ArrowsAndPageButtonsScrollWithinThePages) {
    Ref<ItemsList> list = Open(HammersWindow::kName, 27);  // 3 pages
    list->pageButtons[2]->GetComponent<engine::ui::Button>()->Press();
    Settle();
    EXPECT_NEAR(Position(list), 1.0f, 1e-4);
    list->nextButton->Press();  // on the last page: stays there
    EXPECT_EQ(list->pageIndex, 2);
    EXPECT_TRUE(list->scrollTween) << "and scrolls to it again";
    Settle();
    EXPECT_NEAR(Position(list), 1.0f, 1e-4);
    list->prevButton->Press();
    Settle();
    EXPECT_NEAR(Position(list), 0.5f, 1e-4);
    EXPECT_EQ(list->pageIndex, 1);
    EXPECT_TRUE(list->pageButtons[1]->selection->gameObject().activeSelf());
    EXPECT_FALSE(list->pageButtons[2]->selection->gameObject().activeSelf());
}

TEST_F(CollectionWindowsTest, CellsShowTheProfileWhenOpened) {
    ASSERT_GE(Profile::gems.size(), 2u);
    ASSERT_FALSE(Profile::treasures.empty());
    Profile::gems[0]->maxCount = 5;
    Profile::gems[0]->SetCount(2);
    Profile::gems[1]->maxCount = 0;  // no level hides it: nothing to reveal
    Profile::treasures[0]->SetCount(3);

    Ref<ItemsList> gems = Open(GemsWindow::kName);
    EXPECT_EQ(gems->itemsCount, int(Profile::gems.size()));
    auto first = gems->pages[0]->itemButtons[0];
    EXPECT_EQ(first->label->text(), "2/5");
    EXPECT_FLOAT_EQ(first->icon->fillAmount(), 0.4f);
    const std::string id = ItemButton::Lower(Profile::gems[0]->info.id);
    EXPECT_EQ(first->icon->spritePath(), "Treasures/Gems/Previews/" + id);
    EXPECT_EQ(first->fill->spritePath(), GemItem::FillPath(Profile::gems[0]->info.id));
    EXPECT_EQ(gems->pages[0]->itemButtons[1]->icon->fillAmount(), 0.0f);
    Profile::gems[0]->SetCount(4);
    Frame();
    EXPECT_EQ(first->label->text(), "2/5") << "the window shows the profile as it was when opened";
    WindowsManager::HideAllWindows(true);
    Frame();

    Ref<ItemsList> treasures = Open(TreasuresWindow::kName);
    const auto& record = *Profile::treasures[0];
    EXPECT_EQ(treasures->pages[0]->itemButtons[0]->label->text(),
              std::to_string(record.count()) + "/" + std::to_string(record.maxCount));
    EXPECT_EQ(ItemButton::CountText(1234, 5000), "1234/5000") << "no digit grouping";
    EXPECT_EQ(GemItem::FillPath("Ruby_2"), "Treasures/Gems/Previews/ruby_fill");
}

TEST_F(CollectionWindowsTest, EveryOpeningIsANewListAtTheFirstPage) {
    Ref<ItemsList> list = Open(HammersWindow::kName, 27);
    list->ScrollToPage(2);
    Settle();
    ASSERT_EQ(list->pageIndex, 2);
    Ref<ItemsWindow> window = list->GetComponentInParent<ItemsWindow>();
    ASSERT_TRUE(window);
    window->closeButton->Press();
    Frame(30);
    EXPECT_FALSE(list) << "destroyed after its hide";
    Ref<ItemsList> again = Open(HammersWindow::kName, 27);
    Frame();  // the page is known from the first frame after the layout
    EXPECT_EQ(again->pageIndex, 0);
    EXPECT_EQ(Position(again), 0.0f);
    EXPECT_TRUE(again->pageButtons[0]->selection->gameObject().activeSelf());
}

TEST_F(CollectionWindowsTest, HeadlessPreviewsAreEmptyPicturesOfTheirSize) {
    std::vector<std::string> paths;
    for (const auto& h : Profile::hammers)
        paths.push_back("Hammers/Previews/" + ItemButton::Lower(h->info.id));
    for (const auto& t : Profile::treasures)
        paths.push_back("Treasures/Previews/" + ItemButton::Lower(t->info.id));
    for (const auto& g : Profile::gems) {
        paths.push_back("Treasures/Gems/Previews/" + ItemButton::Lower(g->info.id));
        paths.push_back(GemItem::FillPath(g->info.id));
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto sprite = engine::Resources::Load<engine::Sprite>(path);
        ASSERT_TRUE(sprite) << "every find of the catalogue has its preview";
        EXPECT_EQ(sprite->image.width, kPreviewSize);
        EXPECT_EQ(sprite->image.height, kPreviewSize);
        bool transparent = true;
        for (size_t i = 3; i < sprite->image.pixels.size(); i += 4)
            transparent &= sprite->image.pixels[i] == 0;
        EXPECT_TRUE(transparent);
    }
}

}  // namespace
}  // namespace brittle::test
