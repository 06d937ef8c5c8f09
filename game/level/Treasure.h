#pragma once
// Treasure: the holder of the level's find. When it starts it instantiates the find under itself, as the
// kind's rules (LevelKindRules) say: the treasure "Treasures/" + id, or the gem "Treasures/Gems/" + id
// where the kind hides a gem, in pieces ("_Parts") where it can shatter; where the target is the bomb, the
// gem is shrunk to nothing until the win beside the bomb "Level/Bomb". Two frames later, once the level
// has instantiated its object, it moves into the object: to the object's bombPoint beside a bomb, to its
// treasurePoint otherwise.
//
//   inside the object (hidden beside a bomb) --ShowWinFX()--> shown: the gem grows to full size in
//   0.4 s (beside a bomb), the holder rises to a height of 0.81 and turns over 1 s to face the level's
//   camera, tilted 15 degrees towards it, and the find's win effect plays under it. From then on the find
//   keeps facing the camera as the view circles it (a coin is never seen edge-on on the win screen).
//
// A missing template leaves its field none (the resources module names it in one error line); the level
// goes on without it.

#include "platform/engine/Engine.h"

namespace brittle {

class Bomb;
class TreasureModel;

class Treasure : public engine::Behaviour<Treasure> {
public:
    engine::Ref<Bomb> bomb;            // Bomb levels only
    engine::Ref<TreasureModel> model;  // the instantiated treasure or gem

    static constexpr float kWinHeight = 0.81f;  // world height the holder rises to at a win, units
    static constexpr float kWinTilt = 15.0f;    // degrees the shown find tilts towards the camera

    void ShowWinFX();
    // The holder's world rotation that faces a camera looking along `forward`: turned about the vertical
    // to face it, tilted 15 degrees towards it.
    static engine::Quaternion FacingRotation(engine::Vector3 forward);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine PlaceInObject();

    bool mShown = false;  // since ShowWinFX: the holder turns to the camera
    engine::Quaternion mShownFrom = engine::kIdentityRotation;  // the holder's rotation when shown
    float mTurn = 0;                                            // 0 as shown .. 1 facing the camera
};

}  // namespace brittle
