#pragma once
// The stage every breakable object is shown on: the level's camera, its light and the ground. The level
// scene and the content authors' viewer build the same one, so an object looks in the viewer as it does
// in play.
//
// Placement (units; the object stands on y = 0 about the vertical axis, the camera looks from -z):
//   camera  "LevelCamera", tagged "MainCamera", at kCameraPosition looking at kCameraTarget, 60 degrees of
//           vertical field of view: a 9:16 screen shows the widest object (0.95) with room to spare, and
//           the far side of every object lies within the 3 units a tap's ray reaches
//   light   "Directional Light", shining down from the front left so shadows fall to the right and behind;
//           soft shadows over the sphere where the object and its falling pieces are
//   ground  an instance of "Level/Ground"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace brittle {

inline constexpr engine::Vector3 kCameraPosition{0.0f, 1.1f, -2.05f};
inline constexpr engine::Vector3 kCameraTarget{0.0f, 0.48f, 0.0f};
inline constexpr float kCameraFieldOfView = 60.0f;
inline constexpr engine::Vector3 kLightDirection{0.55f, -1.0f, 0.35f};

struct Stage {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::GameObject> ground;
};

// Creates the camera, the light and the ground in the scene being built.
Stage BuildStage();

}  // namespace brittle
