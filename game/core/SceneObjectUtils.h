#pragma once

#include "platform/core/GameObject.h"

#include <string_view>

namespace brittle {

class SceneObjectUtils {
public:
    // Puts the object and every object below it, depth first, on the layer of that name.
    static void ChangeLayersRecursively(engine::GameObject& gameObject, std::string_view name);
};

}  // namespace brittle
