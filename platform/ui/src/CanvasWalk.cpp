/*
 * Flattens the object tree under a canvas into a list of graphics, each with the alpha, ray
 * blocking and clip rectangle gathered on the way down. CollectGraphics starts Walk with a neutral
 * state; Walk applies an object's groups and mask, lists its graphics and then descends into its
 * children.
 */
#include "CanvasWalk.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    // Without overlap the result is an empty rectangle, not nullopt, which would mean no clipping:
    // spans 0..10 and 20..30 give x0 20, x1 10 and width 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void Walk(const Canvas& root, Transform& t, WalkState state, std::vector<GraphicEntry>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (const Ref<CanvasGroup>& group : go.GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        // The clip survives this reset, as ignoring parent groups does not lift a mask above.
        if (group->ignoreParentGroups) state = WalkState{1.0f, true, state.clip};
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (auto mask = go.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
            const auto corners = rt->GetWorldCorners();
            // Takes the bounding box on screen, so a rotated mask clips to the upright rectangle
            // around it.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vector3& c : corners) {
                const Vector3 s = root.WorldToScreenPoint(c);
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
            state.clip = Intersect(state.clip, Rect(x0, y0, x1 - x0, y1 - y0));
        }
    }
    for (const Ref<Graphic>& graphic : go.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        out.push_back({graphic.Get(), state.alpha, state.blocksRaycasts, state.clip});
    }
    // The state is passed by value, so siblings do not see each other's changes.
    for (Transform* child : t.childrenForEngine()) Walk(root, *child, state, out);
}

}  // namespace

// Appends to out without clearing it, so a caller that reuses the vector empties it first.
void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out) {
    Walk(root, root.transform(), WalkState{}, out);
}

}  // namespace engine::ui
