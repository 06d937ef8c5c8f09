#pragma once
// Layout groups place the children of their object; the canvas's layout pass (Canvas.h) runs them from the
// top of the tree down, before the children's own layout, so nested groups work. Children that are inactive,
// have a plain Transform, or carry a LayoutElement with ignoreLayout are left alone and take no place.
//
// Groups set the children's anchors and pivots to the upper-left corner of the group's rectangle (grid) or
// as their alignment needs, and their anchoredPosition and size: positions written by other code are
// overwritten at the next layout pass.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Where the block of children sits in the group's rectangle when it does not fill it.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Per-child overrides for layout groups.
class LayoutElement : public Behaviour<LayoutElement> {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // canvas units; negative: not set (the child's current width)
    float preferredHeight = -1.0f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // Places the children now (the layout pass calls it).
    virtual void SetLayout() = 0;
    // The size the group needs for its children (padding included), canvas units: what a ContentSizeFitter
    // sizes it to.
    virtual Vector2 PreferredSize() const = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    // The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* OwnRect() const;
};

// Fixed-size cells in rows (or columns).
//   startCorner   where the first cell is; startAxis   Horizontal fills a row before the next one
//   constraint    Flexible: as many columns as fit the width (at least one); FixedColumnCount:
//                 constraintCount columns; FixedRowCount: constraintCount rows
// The block of cells is aligned by childAlignment inside the padded rectangle. Each child's size becomes the
// cell size.
class GridLayoutGroup : public Behaviour<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void SetLayout() override;
    Vector2 PreferredSize() const override;
    // Columns and rows for a number of children at the current width.
    void GridSize(int childCount, int& columns, int& rows) const;
};

// Children in one row, left to right, `spacing` apart, inside the padding.
//   childControlWidth/Height  the group sets the children's sizes: their preferred size (LayoutElement,
//                             else their current size); with childForceExpand the row's spare width is
//                             shared equally among the children (and the height is the full padded height)
//   not controlling           sizes are left as they are; with childForceExpandWidth each child gets an equal
//                             share of the spare width as a slot and sits in it by childAlignment
// The row as a whole, and each child across it, are placed by childAlignment.
class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    Vector2 PreferredSize() const override;
};

// Sizes its own rectangle to its layout group's preferred size along the axes set to PreferredSize (run by
// the layout pass right after the group has placed the children).
class ContentSizeFitter : public Behaviour<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

// Clips the drawing of everything below it to its rectangle (a scissor rectangle on screen), and keeps the
// pointer from hitting what lies outside it. Meant for axis-aligned rectangles (a scroll view's viewport).
class RectMask : public Behaviour<RectMask> {};

}  // namespace engine::ui
