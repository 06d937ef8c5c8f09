#pragma once
// The pointer-over-interface test: what the game's touch handling asks before it treats a tap as a tap on
// the playing field. It answers through the active event system (EventSystem::current()); with none, nothing
// is over the interface.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine::ui {

class Canvas;
class Graphic;

// One element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;    // the root canvas it is drawn on
    int sortingOrder = 0;  // of that canvas
    int depth = 0;         // draw position within the canvas (higher is drawn later, on top)
    Vector2 screenPosition{0.0f};
};

// Every element under the point (screen pixels from the bottom-left) that receives pointer hits, topmost
// first; empty without an active event system. A new list every call.
std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
// Whether any element receiving pointer hits lies under the point; false without an active event system.
bool IsPointerOverUI(Vector2 screenPoint);

}  // namespace engine::ui
