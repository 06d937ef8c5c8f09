/*
 * Asks the current event system what lies under a screen point; without one, nothing counts as
 * hit.
 */
#include "platform/ui/PointerHits.h"

#include "platform/ui/EventSystem.h"

namespace engine::ui {

std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) {
    Ref<EventSystem> system = EventSystem::current();
    if (!system) return {};
    return system->Raycast(screenPoint);
}

bool IsPointerOverUI(Vector2 screenPoint) {
    return !RaycastAll(screenPoint).empty();
}

}  // namespace engine::ui
