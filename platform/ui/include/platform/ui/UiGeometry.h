#pragma once
// Conversions between screen pixels and interface rectangles, through the canvas an element is drawn on
// (overlay: world space is screen pixels; camera mode: through the canvas's camera).

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace engine::ui {

class RectTransform;

// The point of the element's plane under a screen point (pixels from the bottom-left), in the element's local
// units. False when the element is on no canvas or the plane cannot be reached (edge-on, behind the camera).
bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
// A world point of an element's tree on screen (pixels from the bottom-left; z the depth along a camera's
// view, 0 for overlay canvases). Without a canvas: the point's x, y.
Vector3 WorldToScreenPoint(const RectTransform& rect, const Vector3& world);
// The element's rectangle on screen: the bounds of its four corners, pixels from the bottom-left.
Rect ScreenRect(const RectTransform& rect);

}  // namespace engine::ui
