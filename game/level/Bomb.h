#pragma once
// Bomb: the bomb of a Bomb level (template "Level/Bomb"; its collider carries the tag "Bomb"). Its explosion
// effect waits, inactive, on a child until the bomb goes off; then the effect is left standing in the scene
// where the bomb was, and the bomb itself is destroyed.

#include "platform/engine/Engine.h"

namespace brittle {

class Bomb : public engine::Behaviour<Bomb> {
public:
    engine::Ref<engine::GameObject> explosionFX;  // a child with the explosion effect

    // Detaches the effect (keeping its world position), activates it and destroys the bomb's object (at
    // the end of the frame step).
    void Explode();

protected:
    void Awake() override;
};

}  // namespace brittle
