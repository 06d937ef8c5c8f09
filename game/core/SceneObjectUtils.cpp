/*
 * Looks the layer name up again at each object before going on to its children, and the recursion
 * goes as deep as the hierarchy below the starting object.
 */
#include "game/core/SceneObjectUtils.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"

namespace brittle {

void SceneObjectUtils::ChangeLayersRecursively(engine::GameObject& gameObject, std::string_view name) {
    gameObject.SetLayer(engine::LayerMask::NameToLayer(name));
    engine::Transform& t = gameObject.transform();
    for (int i = 0; i < t.childCount(); ++i) ChangeLayersRecursively(t.GetChild(i)->gameObject(), name);
}

}  // namespace brittle
