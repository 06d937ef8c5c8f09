/*
 * Converts between world space and a camera's pixels. The viewport is first turned into a pixel
 * rectangle, whose shape gives the projection its aspect; both point conversions use that same
 * rectangle and matrix, so they undo each other. Cameras look along +Z here, while the projection
 * expects -Z.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Matrix4 CameraViewMatrix(const Vector3& position, const Quaternion& rotation) {
    Matrix4 world = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    // Mirrors Z after the inverse: for an unrotated camera at the origin, a point at z = 5 gets
    // eye z = -5, in front for glm::perspective.
    Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(world);
}

Matrix4 CameraProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip) {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

PixelRect CameraPixelRect(const CameraDesc& camera, int targetWidth, int targetHeight) {
    const NormalizedRect& v = camera.viewport;
    float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
    float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f), y1 = std::clamp(v.y + v.height, 0.0f, 1.0f);
    PixelRect r;
    r.x = static_cast<int>(std::lround(x0 * static_cast<float>(targetWidth)));
    r.y = static_cast<int>(std::lround(y0 * static_cast<float>(targetHeight)));
    // Rounds the edges, not the width, so neighbours meet without a gap: halves of a 101 pixel
    // target become 0 to 51 and 51 to 101.
    r.width = std::max(1, static_cast<int>(std::lround(x1 * static_cast<float>(targetWidth))) - r.x);
    r.height = std::max(1, static_cast<int>(std::lround(y1 * static_cast<float>(targetHeight))) - r.y);
    return r;
}

Matrix4 CameraViewProjection(const CameraDesc& camera, int targetWidth, int targetHeight) {
    PixelRect r = CameraPixelRect(camera, targetWidth, targetHeight);
    float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
    return CameraProjectionMatrix(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
           CameraViewMatrix(camera.position, camera.rotation);
}

Ray ScreenPointToRay(const CameraDesc& camera, const Vector2& screenPoint, int targetWidth,
                     int targetHeight) {
    PixelRect r = CameraPixelRect(camera, targetWidth, targetHeight);
    // Pixels to -1..1 across the rectangle: x = 600 in one 800 wide from 0 gives 0.5.
    float nx = (screenPoint.x - static_cast<float>(r.x)) / static_cast<float>(r.width) * 2.0f - 1.0f;
    float ny = (screenPoint.y - static_cast<float>(r.y)) / static_cast<float>(r.height) * 2.0f - 1.0f;
    Matrix4 inverse = glm::inverse(CameraViewProjection(camera, targetWidth, targetHeight));
    Vector4 nearPoint = inverse * Vector4(nx, ny, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(nx, ny, 1.0f, 1.0f);
    // Undoes the perspective divide; the ray therefore starts on the near plane, not at the
    // camera's position.
    Vector3 a = Vector3(nearPoint) / nearPoint.w;
    Vector3 b = Vector3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Vector3 WorldToScreenPoint(const CameraDesc& camera, const Vector3& world, int targetWidth,
                           int targetHeight) {
    PixelRect r = CameraPixelRect(camera, targetWidth, targetHeight);
    Vector4 clip = CameraViewProjection(camera, targetWidth, targetHeight) * Vector4(world, 1.0f);
    Vector3 ndc = Vector3(clip) / clip.w;
    Vector3 eye = Vector3(CameraViewMatrix(camera.position, camera.rotation) * Vector4(world, 1.0f));
    // z is the distance along the view direction in world units, not a depth buffer value; it is
    // negative behind the camera.
    return {static_cast<float>(r.x) + (ndc.x + 1.0f) * 0.5f * static_cast<float>(r.width),
            static_cast<float>(r.y) + (ndc.y + 1.0f) * 0.5f * static_cast<float>(r.height), -eye.z};
}

Vector3 ForwardOf(const Quaternion& rotation) {
    return glm::normalize(rotation) * Vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace engine
