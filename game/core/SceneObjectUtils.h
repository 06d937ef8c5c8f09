#pragma once

#include <string_view>

#include "platform/core/GameObject.h"

namespace brittle {

class SceneObjectUtils {
public:
    // Puts the object and every object below it, depth first, on the layer of that name.
    static void ChangeLayersRecursively(engine::GameObject& gameObject, std::string_view name);
};

}  // namespace brittle
