#pragma once
// LevelRimColor: gives the materials of an object's pieces the current level's rim colour when the object
// starts. It sits on the root of every object template: the pieces share a few materials per object (one
// per colour), and it sets "_RimColor" on those shared materials themselves, so a template built for one
// level shows the right rim in every later level too.

#include "platform/engine/Engine.h"

namespace brittle {

class LevelRimColor : public engine::Behaviour<LevelRimColor> {
protected:
    void Start() override;
};

}  // namespace brittle
