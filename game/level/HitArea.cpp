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
    if (auto part = other->gameObject().GetComponent<BreakablePart>()) part->Break();
}

}  // namespace brittle
