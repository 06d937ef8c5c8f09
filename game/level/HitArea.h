#pragma once
// HitArea: the short-lived trigger the level places at every struck point (the template the level keeps as
// its sourceHitArea). It breaks every piece whose collider meets its trigger while it lives: from the
// physics steps of the frame after the one it was made in (an object made during Update enters the world
// at the next frame's physics) to the end of the second frame it waited for, when it destroys itself.
// Only pieces tagged "BreakablePart" break: the pieces of a shattering gem (tagged "Treasure") are left
// to the gem.

#include "platform/engine/Engine.h"

namespace brittle {

class HitArea : public engine::Behaviour<HitArea> {
public:
    static constexpr const char* kPartTag = "BreakablePart";

protected:
    void Start() override;
    void OnTriggerEnter(engine::Ref<engine::Component> other) override;

private:
    engine::Routine Live();
};

}  // namespace brittle
