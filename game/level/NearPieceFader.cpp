/*
 * Compares each broken piece's distance from the camera with a limit, after the frame's updates,
 * and switches the piece's renderer to match.
 */
#include "game/level/NearPieceFader.h"

#include <glm/geometric.hpp>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

void NearPieceFader::LateUpdate() {
    const engine::Ref<Level>& level = Level::instance;
    if (!level || !level->breakableObject) return;
    auto camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const BreakableObject& object = *level->breakableObject;
    const engine::Vector3 eye = transform().position();
    const float nearest = camera->nearClipPlane + object.radius;
    for (const auto& part : object.parts) {
        if (!part || !part->broken()) continue;
        auto renderer = part->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        // With a near plane of 0.3 and a radius of 0.5, a piece 0.7 away is hidden and one at 0.8
        // is drawn.
        const bool near = glm::length(part->transform().position() - eye) < nearest;
        // Equal values mean the renderer is in the wrong state.
        if (renderer->enabled() == near) renderer->SetEnabled(!near);
    }
}

}  // namespace brittle
