#pragma once
// CanvasGroup: controls a whole subtree of interface elements at once.
//   alpha           multiplies the alpha of every graphic below; nested groups multiply with each other
//   interactable    off: buttons, sliders and scroll views below ignore the pointer (and show disabled)
//   blocksRaycasts  off: graphics below get no pointer hits, so the pointer reaches what lies behind them
//   ignoreParentGroups  the groups above this one are not taken into account
// Only enabled groups on objects active in the hierarchy count.

#include "platform/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and its ancestors (stopping at a group that ignores its
    // parents). Without groups: alpha 1, interactable, blocking.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
};

}  // namespace engine::ui
