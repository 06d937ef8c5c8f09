#pragma once
// Camera matrices and picking, usable without a GPU. The GL renderer draws with exactly these matrices, so a
// ray from ScreenPointToRay passes through what is drawn under that pixel.
//
// The view matrix turns the camera's world transform (looking along local +z, +x right, +y up) into GL's eye
// space (looking along -z) with a z flip; that flip mirrors triangle winding, which the renderer undoes by
// taking clockwise screen triangles as front faces.

#include "platform/core/Math.h"
#include "platform/render/Frame.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

Matrix4 CameraViewMatrix(const Vector3& position, const Quaternion& rotation);
// Vertical field of view in degrees; aspect is width / height. GL clip space (depth -1..1).
Matrix4 CameraProjectionMatrix(float fieldOfView, float aspect, float nearClip, float farClip);

// The camera's pixel rectangle in a target of the given size (rounded to whole pixels, at least 1 x 1).
PixelRect CameraPixelRect(const CameraDesc& camera, int targetWidth, int targetHeight);
// Projection times view for a camera drawn into a target of the given size.
Matrix4 CameraViewProjection(const CameraDesc& camera, int targetWidth, int targetHeight);

// A ray from the near plane through a screen point (pixels from the bottom-left of the target).
Ray ScreenPointToRay(const CameraDesc& camera, const Vector2& screenPoint, int targetWidth, int targetHeight);
// The screen point (pixels from the bottom-left) of a world point, and its distance along the view axis in z.
Vector3 WorldToScreenPoint(const CameraDesc& camera, const Vector3& world, int targetWidth, int targetHeight);

// A camera as it drew one picture, with the size of what it drew into: the view and projection of that
// picture, kept so that a point on it can be picked after the camera has moved on.
struct CameraView {
    CameraDesc camera;
    int targetWidth = 1, targetHeight = 1;
    Ray ScreenPointToRay(const Vector2& screenPoint) const {
        return engine::ScreenPointToRay(camera, screenPoint, targetWidth, targetHeight);
    }
    Vector3 WorldToScreenPoint(const Vector3& world) const {
        return engine::WorldToScreenPoint(camera, world, targetWidth, targetHeight);
    }
};

// Direction a transform's local +z points to.
Vector3 ForwardOf(const Quaternion& rotation);

}  // namespace engine
