#pragma once
// An axis-aligned rectangle of floats: a position (its lower-left corner) and a size. Screen rectangles count
// in pixels from the bottom-left of the screen, like touches.

#include "platform/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges: the lower-left edges are inside, the upper-right ones are not, so rectangles that tile the
    // screen claim every point exactly once.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
