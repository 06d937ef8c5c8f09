#pragma once
// One object of the catalogue blown up on the ground, headless, as a level's bomb does it: the template
// "Objects/" + id on the ground template, under the level's half gravity, exploded by
// BreakableObject::Explode after two frames of rest; then frames of 0.02 s, each counting the pieces asleep.
// Shared by the settling test (tests/content/SettlingTest.cpp) and the settling benchmark
// (bench/content/SettleBench.cpp), so both watch the same run.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/layouts/LevelTemplates.h"
#include "content/materials/Materials.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/profile/Profile.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"

namespace brittle::test {

inline constexpr double kSettleFrame = 0.02;

class SettlingObject {
public:
    explicit SettlingObject(const std::string& id, uint32_t seed = 11) {
        mPrevious = Profile::currentLevel;
        Profile::currentLevel = &mLevel;  // the ground and the rim take its colours, as in a level
        mEngine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::Physics::SetGravity(engine::Vector3(0, -4.905f, 0));
        engine::Random::InitState(seed);
        RegisterMaterials();
        RegisterLevelTemplates();
        engine::Resources::Instantiate(kGroundPath);
        mObject =
            engine::Resources::Instantiate(std::string(kObjectsPath) + id)->GetComponent<BreakableObject>();
        if (!mObject) return;
        mEngine.RunFrames(2, kSettleFrame);  // the pieces are in the world, started and resting
        for (const auto& part : mObject->parts) mBodies.push_back(part->rigidbody);
        mObject->Explode();
    }
    ~SettlingObject() { Profile::currentLevel = mPrevious; }
    SettlingObject(const SettlingObject&) = delete;
    SettlingObject& operator=(const SettlingObject&) = delete;

    bool ok() const { return mObject && !mBodies.empty(); }
    size_t pieces() const { return mBodies.size(); }
    engine::Engine& engine() { return mEngine; }

    // One frame of 0.02 s; the pieces asleep after it.
    size_t Frame() {
        mEngine.RunFrame(kSettleFrame);
        return Asleep();
    }
    // The median height of the pieces' centres above the ground: pieces that come to rest standing on end,
    // or leaning on others, raise it (and the few that roll off the ground's edge do not lower it).
    double MedianHeight() const {
        std::vector<float> heights;
        for (const auto& b : mBodies)
            if (b) heights.push_back(b->transform().position().y);
        if (heights.empty()) return 0;
        std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
        return heights[heights.size() / 2];
    }
    size_t Asleep() const {
        size_t n = 0;
        for (const auto& b : mBodies) n += b && b->IsSleeping() ? 1 : 0;
        return n;
    }

private:
    LevelProfile mLevel;
    LevelProfile* mPrevious = nullptr;
    engine::Engine mEngine;
    engine::Ref<BreakableObject> mObject;
    std::vector<engine::Ref<engine::Rigidbody>> mBodies;
};

}  // namespace brittle::test
