#pragma once
// HammerModel: on the root of every hammer template ("Hammers/" + hammer id). hitFX is the effect the
// hammer leaves at every struck point: a template the Hammer instantiates there (it removes itself when
// its particles have died).

#include "platform/engine/Engine.h"

namespace brittle {

class HammerModel : public engine::Behaviour<HammerModel> {
public:
    engine::Ref<engine::GameObject> hitFX;
};

}  // namespace brittle
