#include "game/level/HitArea.h"

#include "game/level/BreakablePart.h"

namespace brittle {

void HitArea::Start() {
    StartRoutine(Live());
}

engine::Routine HitArea::Live() {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    engine::Destroy(engine::Ref<engine::GameObject>(gameObject()));
}

void HitArea::OnTriggerEnter(engine::Ref<engine::Component> other) {
    if (!other) return;
    // Only the object's own pieces: a Fragile level's gem is cut into pieces too (tagged "Treasure"), which
    // only the gem's shattering may break; knocked off unseen, they would take the gem's tap targets along.
    if (!other->gameObject().CompareTag(kPartTag)) return;
    if (auto part = other->gameObject().GetComponent<BreakablePart>()) part->Break();
}

}  // namespace brittle
