/*
 * Converts between screen points and a rectangle's plane by way of its root canvas. One direction
 * casts a ray and meets it with the plane; the other projects world points, and ScreenRect bounds
 * the projected corners. Without a canvas the first fails, while the others take world x and y as
 * they are.
 */
#include "platform/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

Ref<Canvas> RootCanvasOf(const RectTransform& rect) {
    Ref<Canvas> canvas = rect.GetComponentInParent<Canvas>();
    return canvas ? canvas->rootCanvas() : Ref<Canvas>();
}

}  // namespace

bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    Ref<Canvas> canvas = RootCanvasOf(rect);
    if (!canvas) return false;
    rect.SyncLayout();
    Ray ray;
    if (canvas->usesCamera()) {
        ray = canvas->worldCamera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    } else {
        // Without a camera, screen and world x and y coincide, so the ray runs along +z from far
        // in front.
        ray.origin = Vector3(screenPoint, -1.0e4f);
        ray.direction = Vector3(0.0f, 0.0f, 1.0f);
    }
    const Vector3 normal = rect.forward();
    const float denom = glm::dot(normal, ray.direction);
    // A plane seen edge-on has no single meeting point.
    if (std::abs(denom) < 1e-6f) return false;
    const float t = glm::dot(rect.position() - ray.origin, normal) / denom;
    if (t < 0) return false;
    const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(t));
    localPoint = {local.x, local.y};
    // True means the plane was hit; the point may lie outside the rectangle.
    return true;
}

Vector3 WorldToScreenPoint(const RectTransform& rect, const Vector3& world) {
    Ref<Canvas> canvas = RootCanvasOf(rect);
    if (!canvas) return {world.x, world.y, 0.0f};
    return canvas->WorldToScreenPoint(world);
}

Rect ScreenRect(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        const Vector3 s = WorldToScreenPoint(rect, c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
