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

// The level's stage: the same light and ground, seen through two cameras of the same place and field of
// view, so that the object seems to turn on a ground that stands still:
//   "GroundCamera"  fixed where the stage's camera stands; draws only the "Ground" layer, over the level's
//                   background colour (depth 0)
//   "CameraPivot"   at the origin, turned by LevelCamera at 60 degrees a second; it carries
//     "LevelCamera"   (tagged "MainCamera") the camera taps are cast through: everything but the ground,
//                     over the ground camera's picture (depth 1)
// Both cameras fit their field of view to the screen (CameraAdjuster, kTallFieldOfView across on screens
// narrower than 9 : 16, kCameraFieldOfView high otherwise).
inline constexpr const char* kGroundLayer = "Ground";
inline constexpr float kTallFieldOfView = 36.0f;  // degrees across: 60 high at 9 : 16

struct LevelStage {
    engine::Ref<engine::Camera> groundCamera;
    engine::Ref<engine::Transform> cameraPivot;
    engine::Ref<engine::Camera> levelCamera;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::GameObject> ground;
};

LevelStage BuildLevelStage();

}  // namespace brittle
