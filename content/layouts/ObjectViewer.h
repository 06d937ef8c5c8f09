#pragma once
// ObjectViewer: the content authors' look at one breakable object (`brittle --view OBJECT_ID`). It shows the
// object on the stage of the level (Stage.h) in the colours of the first level that uses it (or the
// current level when none does), and lets the author break it as a player would:
//
//   pointer press   strikes as the level does: the nearest piece or bomb along the ray from the camera
//                   (within kTapDistance); a piece gets a hit area at the struck point and the object's hit
//                   sound, the bomb blows the whole object up
//   B               the explosion: every piece flies off and the bomb goes off
//   C               the next chain part starts blinking
//   S               shadows soft <-> off
//   H               shadows hard <-> soft (the rendered-frame benchmark draws each mode)
//
// When it goes (the run ends) it prints one JSON line on stdout:
//   {"object":"PiggyBank","parts":64,"broken":12}
// The player's progress is never touched: the viewer only points the profile's current level at the level
// it shows, for this run.

#include <string>

#include "platform/engine/Engine.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace brittle {

class BreakableObject;
class Bomb;

class ObjectViewer : public engine::Behaviour<ObjectViewer> {
public:
    static constexpr float kTapDistance = 3.0f;  // units along the tap's ray, as in the level

    std::string objectId;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::GameObject> sourceHitArea;  // the hit-area template

    engine::Ref<BreakableObject> breakableObject() const { return mObject; }
    engine::Ref<Bomb> bomb() const { return mBomb; }
    int partsCount() const { return mParts; }
    int brokenCount() const { return mBroken; }
    // The line printed at the end.
    std::string Report() const;

    // Strikes at a screen point (pixels from the bottom-left); false when nothing was struck.
    bool Strike(engine::Vector3 screenPoint);
    void ExplodeAll();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<BreakableObject> mObject;
    engine::Ref<Bomb> mBomb;
    int mParts = 0;
    int mBroken = 0;
};

}  // namespace brittle
