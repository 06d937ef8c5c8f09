#pragma once
// Ground: the ground under the level's object. When it starts it paints its shared material (the asset
// itself, so every user of that material changes with it) in the current level's colours: "_Color" and
// "_MaskColor" the level's background, "_RimColor" its rim colour; then it turns to the next quarter turn.
//
// `index` counts the grounds started in this run and is never reset, so each level scene shows the ground
// turned a further 90 degrees (and two grounds in one scene get different quarter turns): always an exact
// quarter turn, 0, 90, 180 or 270 degrees, however many levels the run has played.

#include <cstdint>

#include "platform/engine/Engine.h"

namespace brittle {

class Ground : public engine::Behaviour<Ground> {
public:
    static inline int32_t index = 0;

protected:
    void Start() override;
};

}  // namespace brittle
