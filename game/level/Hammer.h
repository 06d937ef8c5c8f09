#pragma once
// Hammer: the holder of the level's hammer. It sits at the middle of the object, under the turning camera
// pivot, and its child `pivot` carries the hammer model ("Hammers/" + the level's hammer id) a short way
// from the holder towards the player. At every accepted tap it turns towards the struck point (never more
// than 45 degrees away from the camera's line of sight), drops the pivot onto the point, leaves the
// hammer's hit effect there and lets the pivot spring back; when the level is won it retreats out of the
// picture.
//
// Rest distance of the pivot from the holder, in units, by the holder's pitch p:
//   GetPivotDistance() = -(xDistance + |(yDistance - xDistance) * sin(p)|)
//   during play   xDistance 0.5, yDistance 0.7   (-0.5 when level, -0.7 pointing straight up or down)
//   after Hide()  xDistance 2,   yDistance 2.8   (and the return takes 1.5 s instead of 0.3 s)
// The pivot lies on the holder's -z axis. At rest the holder keeps the pose the scene gave it (its rest
// rotation, taken when it starts), which sets the hammer beside the object, never between it and the
// camera; every strike turns the holder towards the struck point, and the return turns it back to that
// pose while the pivot springs back. After Hide() the hammer draws back along the same side, out of the
// picture.

#include "platform/engine/Engine.h"

namespace brittle {

class HammerModel;

class Hammer : public engine::Behaviour<Hammer> {
public:
    engine::Ref<engine::Transform> pivot;  // child of the holder that carries the model; set in the scene
    engine::Ref<HammerModel> model;        // the instantiated hammer, taken when the holder starts
    float xDistance = 0.5f;                // rest distance when the hammer is level, units
    float yDistance = 0.7f;                // rest distance when it points straight up or down, units
    float moveBackDuration = 0.3f;         // the pivot's return, seconds of game time
    engine::Tween pivotTween;              // the running return, if any
    // The holder's local rotation at rest: the one the scene gave it, taken when the holder starts.
    engine::Quaternion restRotation = engine::kIdentityRotation;

    // Strikes at a world point: turn, pitch, pivot on the point, return tween, hit effect.
    void Hit(engine::Vector3 pos);
    // The win: the hammer draws back 2 to 2.8 units over 1.5 s (later strikes keep those distances).
    void Hide();
    float GetPivotDistance() const;
    void UpdatePivotDistance();

    // The yaw the holder takes for a yaw of `yaw` degrees in [0, 360) after turning: the back half is
    // folded onto the front half (90 < y <= 180: +180; 180 < y <= 270: -180), then the result is held
    // within 45 degrees of 0 (45 < y <= 135: 45; 225 < y < 315: 315).
    static float FoldYaw(float yaw);

protected:
    void Start() override;

private:
    engine::Routine PlacePivot();
    void TweenPivotBack();
    // GetPivotDistance at a pitch of `degrees`.
    float PivotDistanceAt(float degrees) const;

    engine::Tween mHolderTurn, mPivotTurn;  // the turns back to the rest pose, beside the pivot's return
};

}  // namespace brittle
