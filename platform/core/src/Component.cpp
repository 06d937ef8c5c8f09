/*
 * Answers a component's queries through its GameObject and hands changes of its enabled flag to
 * the current ObjectWorld, which brings the callbacks up to date.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectWorld.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return mGameObject->transform();
}

void Component::SetEnabled(bool value) {
    if (mEnabled == value) return;
    mEnabled = value;
    // Without a GameObject only the flag is stored.
    if (mGameObject) ObjectWorld::Current().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && mGameObject && mGameObject->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return mGameObject->CompareTag(tag);
}

}  // namespace engine
