/*
 * Clones the pages and their buttons from two templates, then turns the scroll position, touches
 * and clicks into one current page. Start makes the clones and launches a routine that sizes the
 * grid; until that routine sets inited, Update returns at once. The previous, next and page
 * buttons go through ScrollToPage into ScrollToPos, which Snap uses too, so a new scroll replaces
 * the running one. scrollTween also tells Update that a scroll is under way.
 */
#include "game/ui/ItemsList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/input/TouchManager.h"
#include "game/ui/ItemsPage.h"
#include "game/ui/ItemsPageButton.h"
#include "game/ui/LayoutRectUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTweens.h"

namespace brittle {

namespace {
// Rounds to the nearest whole number, halves to the even one (1.5 -> 2, 2.5 -> 2).
int RoundHalfEven(float value) {
    // Floor keeps rest within 0 to 1 for negative values too: -0.5 gives floor -1 and rest 0.5,
    // and as -1 is odd the result is 0.
    const float floor = std::floor(value);
    const float rest = value - floor;
    int n = int(floor);
    if (rest > 0.5f || (rest == 0.5f && (n % 2 != 0))) ++n;
    return n;
}
}  // namespace

void ItemsList::Awake() {
    if (sourcePage) sourcePage->SetActive(false);
    if (sourcePageButton) sourcePageButton->SetActive(false);
    // Template events are copied empty: each list binds its own buttons.
    const engine::Ref<engine::Object> self(this);
    if (prevButton) prevButton->onClick.Add(self, [this] { OnPrevButtonClick(); });
    if (nextButton) nextButton->onClick.Add(self, [this] { OnNextButtonClick(); });
}

void ItemsList::Start() {
    pages.clear();
    pageButtons.clear();
    Init();
}

void ItemsList::Init() {
    // A partly filled last page counts: 10 items at 9 per page make 2 pages. The test for zero
    // keeps the division from running.
    const int count = itemsPerPage > 0 ? int(std::ceil(float(itemsCount) / float(itemsPerPage))) : 0;
    for (int k = 0; k < count; ++k) {
        AddPage(k);
        AddPageButton(k);
    }
    StartRoutine(InitAdjust());
}

void ItemsList::AddPage(int index) {
    if (!sourcePage) return;
    auto clone = engine::Instantiate(sourcePage, sourcePage->transform().parent(), false);
    clone->name = "Page (" + std::to_string(index) + ")";
    auto page = clone->GetComponent<ItemsPage>();
    // The page gets its list and index while the clone is still switched off, so both are in place
    // when its Start builds the cells.
    if (page) {
        page->list = engine::Ref<ItemsList>(this);
        page->index = index;
    }
    clone->SetActive(true);
    // An entry is added even when the component is null, so pageCount matches the clones made and
    // positions in the vector match page indices.
    pages.push_back(page);
}

void ItemsList::AddPageButton(int index) {
    if (!sourcePageButton) return;
    auto clone = engine::Instantiate(sourcePageButton, sourcePageButton->transform().parent(), false);
    clone->name = "PageButton (" + std::to_string(index) + ")";
    auto button = clone->GetComponent<ItemsPageButton>();
    if (button) {
        button->index = index;
        button->OnClick.Add(engine::Ref<engine::Object>(this),
                            [this](engine::Ref<ItemsPageButton> b) { OnPageButtonClick(b); });
    }
    clone->SetActive(true);
    pageButtons.push_back(button);
}

engine::Routine ItemsList::InitAdjust() {
    // The first wait lets the layout give the view its width, which Adjust reads; the second lets
    // the grid place pages of the new width before the position is set.
    co_await engine::WaitEndOfFrame();
    UpdateNavigationButtons();
    Adjust();
    co_await engine::WaitEndOfFrame();
    if (pagesScrollRect) pagesScrollRect->SetHorizontalNormalizedPosition(0);
    // Taken after the jump to position 0, so the first active Update doesn't measure that jump as
    // movement.
    prevX = ContentX();
    inited = true;
}

void ItemsList::Adjust() {
    if (!pagesScrollRect || !pagesScrollContent) return;
    auto grid = pagesScrollContent->GetComponent<engine::ui::GridLayoutGroup>();
    auto view = pagesScrollRect->viewport ? pagesScrollRect->viewport
                                          : pagesScrollRect->GetComponent<engine::ui::RectTransform>();
    if (!grid || !view) return;
    grid->cellSize = engine::Vector2(LayoutRectUtils::GetWidth(*view), grid->cellSize.y);
}

float ItemsList::ContentX() const {
    return pagesScrollContent ? pagesScrollContent->localPosition().x : 0.0f;
}

float ItemsList::PagePosition(int page) const {
    const int n = pageCount();
    if (n < 2) return 0;
    return float(page) / float(n - 1);
}

int ItemsList::NearestPage(float position) const {
    const int n = pageCount();
    if (n < 2) return 0;
    // With 5 pages the step is 0.25: position 0.375 gives 1.5 and page 2, and 0.625 gives 2.5 and
    // also page 2. The clamp covers positions pulled past the ends, below 0 or above 1.
    const float step = 1.0f / float(n - 1);
    return std::clamp(RoundHalfEven(position / step), 0, n - 1);
}

void ItemsList::Update() {
    if (!inited || pages.empty()) return;
    const float x = ContentX();
    const float dx = x - prevX;
    prevX = x;
    const float position = pagesScrollRect ? pagesScrollRect->horizontalNormalizedPosition() : 0.0f;
    // Recomputed on each active frame, so during a scroll it moves through the pages in between,
    // while the buttons keep the selection made by ScrollToPage until rest.
    pageIndex = NearestPage(position);

    const auto& touches = TouchManager::touches();
    if (std::fabs(dx) <= kRestDistance && touches.empty() && !scrollTween) {
        Snap();
        UpdateNavigationButtons();
    }
    if (!touches.empty()) {
        snapped = false;
        for (const engine::Touch& touch : touches) {
            if (touch.phase != engine::TouchPhase::Began) continue;
            scrollTween.Kill();
            scrollTween = {};
        }
    }
}

void ItemsList::Snap() {
    // Without this flag each frame at rest would start another scroll. It is set before the early
    // returns below, so those cases count as handled too.
    if (snapped) return;
    snapped = true;
    if (pageCount() < 2 || !pagesScrollRect) return;  // one page: always at 0
    const float position = pagesScrollRect->horizontalNormalizedPosition();
    if (position <= 0 || position >= 1) return;  // the view's elasticity settles the ends
    ScrollToPos(std::clamp(PagePosition(NearestPage(position)), 0.0f, 1.0f));
}

void ItemsList::ScrollToPos(float pos) {
    scrollTween.Kill();
    // The handle is emptied as well as killed, because Update tests it to decide whether the list
    // is at rest.
    scrollTween = {};
    if (!pagesScrollRect) return;
    scrollTween = engine::Tweens::HorizontalScroll(pagesScrollRect, pos, kScrollDuration)
                      .SetEase(engine::Ease::OutCubic)
                      .OnComplete([self = engine::Ref<ItemsList>(this)] {
                          // Clearing the handle lets Update see rest again. The reference is
                          // checked in case the list is gone by then.
                          if (self) self->scrollTween = {};
                      });
}

void ItemsList::ScrollToPage(int index) {
    if (pages.empty()) return;
    // Clamping makes the previous button stay on page 0 and the next button on the last page.
    pageIndex = std::clamp(index, 0, pageCount() - 1);
    UpdateNavigationButtons();
    ScrollToPos(PagePosition(pageIndex));
}

void ItemsList::UpdateNavigationButtons() {
    for (size_t i = 0; i < pageButtons.size(); ++i)
        if (pageButtons[i]) pageButtons[i]->SetSelected(int(i) == pageIndex);
}

void ItemsList::OnPrevButtonClick() {
    ScrollToPage(pageIndex - 1);
}
void ItemsList::OnNextButtonClick() {
    ScrollToPage(pageIndex + 1);
}
void ItemsList::OnPageButtonClick(engine::Ref<ItemsPageButton> button) {
    if (button) ScrollToPage(button->index);
}

void ItemsList::OnDestroy() {
    // The routine and the tween both work on this list, so both end with it.
    StopAllRoutines();
    scrollTween.Kill();
    scrollTween = {};
}

}  // namespace brittle
