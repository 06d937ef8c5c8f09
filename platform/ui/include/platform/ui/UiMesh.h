#pragma once
// The draw data a graphic produces: triangles in the graphic's own local units (its RectTransform's rect
// space), each run of them with one texture. The canvas drawing turns them into overlay batches in screen
// pixels (CanvasDrawing.h); nothing here touches a renderer, so tests read meshes directly.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Texture;
}

namespace engine::ui {

struct UiVertex {
    Vector2 position{0.0f};  // the graphic's local units
    Vector2 uv{0.0f};        // (0, 0) at the texture's bottom-left
    Color color;
};

struct UiMesh {
    const Texture* texture = nullptr;  // null: plain colour (white)
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // > 0: the texture is a signed distance field reaching this many texels either side of the outline
    // (glyph atlas pages); the renderer turns it into coverage at the size drawn.
    float distanceFieldSpread = 0;

    // An axis-aligned quad from min to max (local units), uv running from uvMin to uvMax with it.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // A convex polygon as a fan from its first vertex.
    void AddPolygon(const std::vector<UiVertex>& polygon);
    bool empty() const { return indices.empty(); }
};

}  // namespace engine::ui
