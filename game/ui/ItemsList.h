#pragma once
// ItemsList: the paged strip of a collection window. It knows only how many items there are: it clones a
// page per itemsPerPage items and a page button per page, and each page clones a cell per item, which
// fills itself from the profile by its index (ItemButton).
//
// Pages sit in one row in the scroll view's content, each exactly as wide as the view (Adjust). With n
// pages page k is at the horizontal normalized position k / (n - 1); a single page is always at 0 and page
// 0, and a list of no items has no pages and does nothing per frame.
//
// Per frame, once the layout routine has run (two frames after start):
//   pageIndex   the page nearest the position (halves go to the even page)
//   at rest     (content moved at most 10 units since the last frame, no touch, no scroll running): one
//               Snap and the page buttons' selection follows pageIndex
//   touched     (any touch, on the interface or not): the next rest snaps again; a finger that goes down
//               stops a running scroll where it is
// Snap scrolls to the nearest page once per release (0.5 s, out-cubic, game time); at or beyond either
// end the view's elasticity settles it instead.

#include <vector>

#include "platform/engine/Engine.h"

namespace engine::ui {
class Button;
class ScrollRect;
class RectTransform;
}  // namespace engine::ui

namespace brittle {

class ItemsPage;
class ItemsPageButton;

class ItemsList : public engine::Behaviour<ItemsList> {
public:
    static constexpr float kRestDistance = 10;      // layout units per frame
    static constexpr float kScrollDuration = 0.5f;  // seconds of game time

    engine::Ref<engine::GameObject> sourcePage;        // inactive; carries an ItemsPage
    engine::Ref<engine::GameObject> sourcePageButton;  // inactive; carries an ItemsPageButton
    engine::Ref<engine::ui::ScrollRect> pagesScrollRect;
    engine::Ref<engine::ui::RectTransform> pagesScrollContent;  // with a one-row grid of pages
    // The layout's previous and next buttons, bound when the list is created (none: not shown).
    engine::Ref<engine::ui::Button> prevButton, nextButton;
    int itemsPerPage = 9;
    int itemsCount = 9;  // set by the owning window when it is created

    std::vector<engine::Ref<ItemsPage>> pages;
    std::vector<engine::Ref<ItemsPageButton>> pageButtons;
    bool inited = false;
    int pageIndex = -1;
    bool snapped = false;
    float prevX = 0;
    engine::Tween scrollTween;

    int pageCount() const { return int(pages.size()); }
    // The horizontal normalized position of page k (0 with fewer than two pages).
    float PagePosition(int page) const;
    // The page nearest a normalized position, halves to the even page, within 0 .. n - 1.
    int NearestPage(float position) const;

    void ScrollToPage(int index);
    void ScrollToPos(float pos);
    void Snap();
    void UpdateNavigationButtons();
    void Adjust();

    void OnPrevButtonClick();
    void OnNextButtonClick();
    void OnPageButtonClick(engine::Ref<ItemsPageButton> button);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void AddPage(int index);
    void AddPageButton(int index);
    engine::Routine InitAdjust();
    float ContentX() const;
};

}  // namespace brittle
