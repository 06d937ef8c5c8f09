#pragma once
// RimColorizer: gives the materials of its object's mesh renderer the current level's rim colour when it
// starts. It sits on every shown part of the hammer, treasure and gem templates. It sets "_RimColor" on the
// shared materials themselves (the assets every copy of the template uses), so a find built for one level
// shows the right rim in every later level too. Without a current level it leaves the colours as they are.

#include "platform/engine/Engine.h"

namespace brittle {

class RimColorizer : public engine::Behaviour<RimColorizer> {
protected:
    void Start() override;
};

}  // namespace brittle
