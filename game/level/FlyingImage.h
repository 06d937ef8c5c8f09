#pragma once
// FlyingImage: one coin of the win panel's coin show, flying from one world position to another on real
// time (D = 1 s, after `startDelay`). When it starts it stands at fromPosition, scale 1, transparent; then
//   scale   1 -> 1.2 over D/2 (in-quad; it turns opaque as this begins), then back to 1 over D/2 (out-quad)
//   x       -> toPosition.x over D (out-quad)
//   y       -> toPosition.y over D (linear); when it arrives the object is destroyed
// The depth is not moved; the two easings make the coin travel on a curve. Needs a canvas group on its
// object (the layout's fault otherwise: the coin then flies without fading in).

#include "platform/engine/Engine.h"

namespace brittle {

class FlyingImage : public engine::Behaviour<FlyingImage> {
public:
    static constexpr float kDuration = 1.0f;  // seconds of real time

    engine::Vector3 fromPosition{0.0f};
    engine::Vector3 toPosition{0.0f};
    float startDelay = 0;  // seconds of real time

protected:
    void Start() override;
};

}  // namespace brittle
