/*
 * Gives graphics their rectangle, their canvas and their final colour, and decides whether a
 * screen point lies on one. The hit test projects the four world corners through the root canvas
 * and checks the resulting quad, so it follows rotation and perspective.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// Null when the object has a plain Transform; callers have to check.
RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Ref<Canvas> Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::drawColor() const {
    return {color.r * mTint.r, color.g * mTint.g, color.b * mTint.b, color.a * mTint.a};
}

namespace {

// Positive when p lies left of the line from a to b, negative on its right, zero on it: a (0,0), b
// (1,0), p (0,1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside a convex quad given in order (either winding); lower-left edges in, upper-right ones out for an
// axis-aligned quad, as Rect::Contains, so tiled elements claim each pixel once.
bool InsideQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    bool axisAligned = q[0].x == q[1].x && q[2].x == q[3].x && q[1].y == q[2].y && q[0].y == q[3].y;
    if (axisAligned) {
        // Taking min and max keeps the test right for a mirrored quad, whose first corner is not
        // the lower left.
        const float x0 = std::min(q[0].x, q[2].x), x1 = std::max(q[0].x, q[2].x);
        const float y0 = std::min(q[0].y, q[2].y), y1 = std::max(q[0].y, q[2].y);
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    // A point inside lies on the same side of all four edges. One on an edge gives 0, which sets
    // neither flag, so it counts as inside.
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        anyPositive = anyPositive || c > 0;
        anyNegative = anyNegative || c < 0;
    }
    return !(anyPositive && anyNegative);
}

}  // namespace

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    Ref<Canvas> owner = canvas();
    if (!rt || !owner) return false;
    Ref<Canvas> root = owner->rootCanvas();
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const std::array<Vector3, 4> corners = rt->GetWorldCorners();
    std::array<Vector2, 4> screen;
    for (int i = 0; i < 4; ++i) {
        const Vector3 s = root->WorldToScreenPoint(corners[size_t(i)]);
        if (s.z < 0) return false;  // behind the camera
        screen[size_t(i)] = {s.x, s.y};
    }
    return InsideQuad(screen, screenPoint);
}

}  // namespace engine::ui
