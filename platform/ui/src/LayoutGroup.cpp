/*
 * Arranges children in grids and rows, and resizes objects to fit their content. A group collects
 * its eligible children with LayoutChildren, works out sizes and positions measured right and down
 * from its upper-left corner, and passes them to PlaceChild, which converts them to anchored
 * positions. PreferredSize runs the measuring part without moving anything; ContentSizeFitter uses
 * it, or the size of a text, to set the size of its own object.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

namespace {

// Alignment values run row by row, three to a row: 5 gives 5 % 3 = 2 and so 1, the right edge,
// while AlignY gives 5 / 3 = 1 and so 0.5, the middle.
float AlignX(ChildAlignment a) {
    return float(int(a) % 3) * 0.5f;
}
float AlignY(ChildAlignment a) {
    return float(int(a) / 3) * 0.5f;
}  // 0 upper, 0.5 middle, 1 lower

// Places a child with its anchors at the group's upper-left corner: x from the left edge, y down from the
// top.
void PlaceChild(RectTransform& child, float x, float y, Vector2 size, bool setWidth, bool setHeight) {
    // With both anchors on one point sizeDelta stands for the size itself, so the anchors are set
    // before it is read and written.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 sizeDelta = child.sizeDelta();
    if (setWidth) sizeDelta.x = size.x;
    if (setHeight) sizeDelta.y = size.y;
    child.SetSizeDelta(sizeDelta);
    const Vector2 pivot = child.pivot();
    // The position is that of the pivot, with y running up: x 10, y 20, size 100 x 40 and a
    // centred pivot give (60, -40).
    child.SetAnchoredPosition({x + sizeDelta.x * pivot.x, -y - sizeDelta.y * (1.0f - pivot.y)});
}

// Starts from the current size and lets an enabled LayoutElement replace either side; a negative
// preferred value means not set.
Vector2 PreferredOf(RectTransform& child) {
    Vector2 size = child.size();
    if (auto element = child.GetComponent<LayoutElement>(); element && element->enabled()) {
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

}  // namespace

RectTransform* LayoutGroup::OwnRect() const {
    return dynamic_cast<RectTransform*>(&transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform().childrenForEngine()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        // Tests the child's own active flag rather than the whole hierarchy, so a group can be
        // measured even while one of its ancestors is inactive.
        if (!rt || !rt->gameObject().activeSelf()) continue;
        if (auto element = rt->GetComponent<LayoutElement>();
            element && element->enabled() && element->ignoreLayout) {
            continue;
        }
        children.push_back(rt);
    }
    return children;
}

// ---- grid

void GridLayoutGroup::GridSize(int childCount, int& columns, int& rows) const {
    // Guards against a negative count and a constraint below 1, which would otherwise lead to a
    // division by zero.
    const int count = std::max(childCount, 0);
    const int fixed = std::max(constraintCount, 1);
    RectTransform* own = OwnRect();
    const Rect r = own ? own->rect() : Rect();
    auto fit = [](float available, float cell, float gap) {
        const float step = cell + gap;
        // n cells need only n - 1 gaps, so one gap is added to the space: 320 wide with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down
        // to 2. At least one cell is placed, however narrow the space.
        return step > 0 ? std::max(1, int(std::floor((available + gap + 0.001f) / step))) : 1;
    };
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, the last one partly filled.
    const auto perLine = [&](int lines) { return std::max(1, (count + lines - 1) / std::max(lines, 1)); };
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = count == 0 ? 0 : perLine(columns);
            return;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = count == 0 ? 0 : perLine(rows);
            return;
        case Constraint::Flexible:
            break;
    }
    if (startAxis == StartAxis::Horizontal) {
        columns =
            std::min(fit(r.width - padding.left - padding.right, cellSize.x, spacing.x), std::max(count, 1));
        rows = count == 0 ? 0 : perLine(columns);
    } else {
        rows =
            std::min(fit(r.height - padding.top - padding.bottom, cellSize.y, spacing.y), std::max(count, 1));
        columns = count == 0 ? 0 : perLine(rows);
    }
    if (count == 0) columns = 0;
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int columns = 0, rows = 0;
    GridSize(int(LayoutChildren().size()), columns, rows);
    // Zero columns would give a negative width of one gap, so an empty grid is reduced to its
    // padding on that axis.
    const float w = columns > 0 ? columns * cellSize.x + (columns - 1) * spacing.x : 0.0f;
    const float h = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f;
    return {padding.left + padding.right + w, padding.top + padding.bottom + h};
}

void GridLayoutGroup::SetLayout() {
    RectTransform* own = OwnRect();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const int count = int(children.size());
    // Past this point columns and rows are both at least 1, which the divisions in the loop rely
    // on.
    if (count == 0) return;
    int columns = 0, rows = 0;
    GridSize(count, columns, rows);
    const Rect r = own->rect();
    const float requiredW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float requiredH = rows * cellSize.y + (rows - 1) * spacing.y;
    // The free space, shared out by alignment: width 400 with 320 needed and no padding starts at
    // 40 when centred. It turns negative when the grid is too wide, so a centred grid then sticks
    // out evenly on both sides.
    const float startX =
        padding.left + (r.width - padding.left - padding.right - requiredW) * AlignX(childAlignment);
    const float startY =
        padding.top + (r.height - padding.top - padding.bottom - requiredH) * AlignY(childAlignment);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = 0, row = 0;
        if (startAxis == StartAxis::Horizontal) {
            column = i % columns;
            row = i / columns;
        } else {
            row = i % rows;
            column = i / rows;
        }
        // Other start corners mirror the cell index: with 3 columns child 0 goes to column 2, so a
        // partly filled last row stays on the right.
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        PlaceChild(*children[size_t(i)], startX + column * (cellSize.x + spacing.x),
                   startY + row * (cellSize.y + spacing.y), cellSize, true, true);
    }
}

// ---- horizontal row

Vector2 HorizontalLayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = LayoutChildren();
    float w = 0, h = 0;
    for (RectTransform* child : children) {
        const Vector2 p = PreferredOf(*child);
        w += p.x;
        // A row is as tall as its tallest child, while widths add up.
        h = std::max(h, p.y);
    }
    if (!children.empty()) w += spacing * float(children.size() - 1);
    return {padding.left + padding.right + w, padding.top + padding.bottom + h};
}

void HorizontalLayoutGroup::SetLayout() {
    RectTransform* own = OwnRect();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Rect r = own->rect();
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const auto n = float(children.size());

    std::vector<Vector2> sizes;
    float sum = 0;
    for (RectTransform* child : children) {
        // A side the group does not control keeps the child's current size; the preferred size
        // counts only for a controlled one.
        Vector2 s = childControlWidth || childControlHeight ? PreferredOf(*child) : child->size();
        if (!childControlWidth) s.x = child->size().x;
        if (!childControlHeight) s.y = child->size().y;
        sizes.push_back(s);
        sum += s.x;
    }
    // Only space left over is shared out. Children that are too wide are not shrunk, they overflow
    // the row.
    const float spare = std::max(0.0f, innerW - sum - spacing * (n - 1));
    const float share = childForceExpandWidth ? spare / n : 0.0f;
    // Slots: the width each child takes in the row.
    float total = spacing * (n - 1);
    // With 300 inside, two children of 100 and spacing 20, the spare 80 gives a share of 40.
    // Controlled children grow to 140; others stay 100 wide in a slot of 140. Either way the total
    // is 300.
    for (Vector2& s : sizes) {
        if (childControlWidth) s.x += share;
        total += s.x + (childControlWidth ? 0.0f : share);
    }
    float x = padding.left + (innerW - total) * AlignX(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        if (childControlHeight && childForceExpandHeight) size.y = innerH;
        const float slot = size.x + (childControlWidth ? 0.0f : share);
        // An uncontrolled child is aligned within its slot: 100 in a slot of 140 is moved by 20
        // when centred. For a controlled child the slot equals its size, so this is 0.
        const float inSlot = (slot - size.x) * AlignX(childAlignment);
        const float y = padding.top + (innerH - size.y) * AlignY(childAlignment);
        PlaceChild(*children[i], x + inSlot, y, size, childControlWidth, childControlHeight);
        x += slot + spacing;
    }
}

// ---- fitter

void ContentSizeFitter::SetLayout() {
    auto* own = dynamic_cast<RectTransform*>(&transform());
    if (!own) return;
    // Negative means there is nothing to fit to, and the size then stays as it is.
    Vector2 preferred{-1.0f, -1.0f};
    if (auto group = GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->PreferredSize();
    } else if (auto text = GetComponent<Text>(); text && text->enabled()) {
        preferred = {text->preferredWidth(), text->preferredHeight()};
    }
    if (horizontalFit == FitMode::PreferredSize && preferred.x >= 0) {
        // Leaves the size alone when it already fits within a small tolerance, so repeated layout
        // passes settle instead of setting it each time.
        if (std::abs(own->size().x - preferred.x) > 1e-4f) {
            own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
        }
    }
    if (verticalFit == FitMode::PreferredSize && preferred.y >= 0) {
        if (std::abs(own->size().y - preferred.y) > 1e-4f) {
            own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
        }
    }
}

}  // namespace engine::ui
