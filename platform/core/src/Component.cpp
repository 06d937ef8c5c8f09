#include "platform/core/Component.h"

#include "EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return mGameObject->transform();
}

void Component::SetEnabled(bool value) {
    if (mEnabled == value) return;
    mEnabled = value;
    if (mGameObject) EngineState::Current().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && mGameObject && mGameObject->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return mGameObject->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!mGameObject || !mGameObject->activeInHierarchy() || mDestroying) {
        Log::Warning("Routine not started: \"{}\" is {}", mGameObject ? mGameObject->name : std::string("?"),
                     mDestroying ? "being destroyed" : "inactive");
        return {};  // the routine's frame is freed with `routine`
    }
    return EngineState::Current().routines.Start(id(), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (EngineState* e = EngineState::TryCurrent()) e->routines.Stop(handle);
}

void Component::StopAllRoutines() {
    if (EngineState* e = EngineState::TryCurrent()) e->routines.StopAll(id());
}

}  // namespace engine
