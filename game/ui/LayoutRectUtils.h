#pragma once
// LayoutRectUtils: sizing and placing interface rectangles by their corners, and a rectangle's place on the
// screen. w, h are the rectangle's current width and height, (px, py) its pivot; the local z is always kept.
//
//   SetPivotPosition(t, p)        local position (p.x, p.y)
//   SetLeftBottomPosition(t, p)   (p.x + px*w,       p.y + py*h):       the lower-left corner lands on p
//   SetLeftTopPosition(t, p)      (p.x + px*w,       p.y - (1 - py)*h): the upper-left corner
//   SetRightBottomPosition(t, p)  (p.x - (1 - px)*w, p.y + py*h):       the lower-right corner
//   SetRightTopPosition(t, p)     (p.x - (1 - px)*w, p.y - (1 - py)*h): the upper-right corner
//   SetSize(t, s)                 grows or shrinks around the pivot, which stays in place:
//                                 d = s - (w, h); offsetMin -= d*pivot; offsetMax += d*(1 - pivot)
//   GetScreenRect(t, canvas)      screen pixels from the screen's top-left, y growing downwards (below)

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace brittle {

class LayoutRectUtils {
public:
    using RectTransform = engine::ui::RectTransform;

    static void SetDefaultScale(RectTransform& trans);
    static void SetPivotAndAnchors(RectTransform& trans, engine::Vector2 vec);
    static engine::Vector2 GetSize(const RectTransform& trans);
    static float GetWidth(const RectTransform& trans);
    static float GetHeight(const RectTransform& trans);
    static void SetPivotPosition(RectTransform& trans, engine::Vector2 newPos);
    static void SetLeftBottomPosition(RectTransform& trans, engine::Vector2 newPos);
    static void SetLeftTopPosition(RectTransform& trans, engine::Vector2 newPos);
    static void SetRightBottomPosition(RectTransform& trans, engine::Vector2 newPos);
    static void SetRightTopPosition(RectTransform& trans, engine::Vector2 newPos);
    static void SetSize(RectTransform& trans, engine::Vector2 newSize);
    static void SetWidth(RectTransform& trans, float newSize);
    static void SetHeight(RectTransform& trans, float newSize);
    // The rectangle's upper-left and lower-right world corners projected to the screen (through the canvas's
    // camera when it draws through one, directly for an overlay canvas), flipped to a top-left origin:
    // position (left, top), positive width and height, in pixels.
    static engine::Rect GetScreenRect(const RectTransform& trans, const engine::ui::Canvas& canvas);
};

}  // namespace brittle
