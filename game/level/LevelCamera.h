#pragma once
// LevelCamera: turns its object about its vertical axis at 60 degrees per second of game time. In the
// level scene it sits on the pivot at the origin that carries the level camera (and the hammer), so the
// view circles the object while the object itself stands still in the world.

#include "platform/core/Engine.h"

namespace brittle {

class LevelCamera : public engine::Behaviour<LevelCamera> {
public:
    static constexpr float kDegreesPerSecond = 60.0f;

    float angle() const { return mAngle; }  // degrees in [0, 360)

protected:
    void Update() override;

private:
    float mAngle = 0;
};

}  // namespace brittle
