#pragma once
// NearPieceFader: on the level camera. A broken piece that comes nearer the camera than the camera's near
// distance plus the object's radius is not drawn while it is there (it would fill the foreground, or be
// cut by the near plane); it shows again once the circling view has moved on. Only what is drawn changes:
// the piece's body goes on as before. The level's object is Level::instance's, read every frame.

#include "platform/engine/Engine.h"

namespace brittle {

class NearPieceFader : public engine::Behaviour<NearPieceFader> {
protected:
    void LateUpdate() override;
};

}  // namespace brittle
