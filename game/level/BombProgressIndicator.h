#pragma once
// BombProgressIndicator: one hit mark per tap a Bomb level allows. Two ends of frames after it starts it
// clones `sourceHitItem` once per allowed tap, under the source's parent (whose layout group lines the marks
// up), named after the source with the index ("HitItem (0)", "HitItem (1)"...). Then it follows the level's
// accepted taps: after each, mark i (from 0) is filled while i < the level's hitsCount. Once the level is
// decided it stops following taps.
//
// HitItem: one mark; its `fill` (the filled look) is hidden when the mark starts.

#include <vector>

#include "game/level/ProgressIndicator.h"

namespace brittle {

class HitItem : public engine::Behaviour<HitItem> {
public:
    engine::Ref<engine::GameObject> fill;

protected:
    void Start() override;
};

class BombProgressIndicator : public engine::Behaviour<BombProgressIndicator, ProgressIndicator> {
public:
    engine::Ref<engine::GameObject> sourceHitItem;  // inactive template of one mark, carrying a HitItem

    // Subscribed to Level::OnHit.
    void OnLevelHit();
    // Subscribed to Level::OnComplete.
    void OnLevelComplete();

    // The marks made, in order (empty for the first two frames).
    const std::vector<engine::Ref<HitItem>>& hitItems() const { return items; }

protected:
    void Start() override;

private:
    engine::Routine Subscribe();

    std::vector<engine::Ref<HitItem>> items;
    engine::EventToken mHitToken = 0;
};

}  // namespace brittle
