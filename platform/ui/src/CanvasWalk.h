#pragma once
// Internal to the interface layer: the graphics of one root canvas in draw order, with what the tree above
// each of them adds (canvas groups, clipping by RectMask), shared by the drawing and the event system's ray
// cast so both see the same elements in the same order.

#include <optional>
#include <vector>

#include "platform/core/Rect.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct GraphicEntry {
    Graphic* graphic = nullptr;  // valid until the tree changes: use within the call that collected it
    float alpha = 1.0f;          // product of the canvas groups above
    bool blocksRaycasts = true;  // no group above stops blocking
    std::optional<Rect> clip;    // screen pixels; set under a RectMask
};

// The enabled graphics of an active tree under a root canvas, in draw order (bottom first). The canvas's
// layout should be up to date (Canvas::UpdateLayout).
void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out);

}  // namespace engine::ui
