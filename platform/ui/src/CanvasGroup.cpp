/*
 * Works out what the canvas groups on an object and its ancestors do to it together: alphas
 * multiply, while a single false interactable or blocksRaycasts flag wins.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine::ui {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->parent().Get()) {
        bool stop = false;
        for (const Ref<CanvasGroup>& group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            effect.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // The walk ends only after this object's remaining groups have counted too; groups on
            // its ancestors are then left out.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace engine::ui
