#pragma once
// FlashImage: the flash of a landed coin, on real time. After `startDelay` seconds it invokes OnStart (the
// coin show adds the chunk's coins to the counter there), turns opaque and, over 1 s (out-cubic), fades out
// while growing to 4 times its size; then it destroys itself. Needs a canvas group on its object.

#include "platform/engine/Engine.h"

namespace brittle {

class FlashImage : public engine::Behaviour<FlashImage> {
public:
    static constexpr float kDuration = 1.0f;  // seconds of real time

    engine::Event<> OnStart;  // when the flash begins
    float startDelay = 0;     // seconds of real time

protected:
    void Start() override;

private:
    engine::Routine Flash();
};

}  // namespace brittle
