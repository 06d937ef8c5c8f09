/*
 * Keeps the effect hidden until the explosion, then unparents it so destroying the bomb leaves it
 * alive.
 */
#include "game/level/Bomb.h"

namespace brittle {

void Bomb::Awake() {
    if (explosionFX) explosionFX->SetActive(false);
}

void Bomb::Explode() {
    if (explosionFX) {
        explosionFX->transform().SetParent({}, true);
        explosionFX->SetActive(true);
    }
    engine::Destroy(engine::Ref<engine::GameObject>(gameObject()));
}

}  // namespace brittle
