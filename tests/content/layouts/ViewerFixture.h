#pragma once
// The viewer scene on the game's real content: the content root of the build, a fresh SQLite store, the
// headless audio, real physics and scripted input; the scene built as `brittle --view ID` builds it.

#include <gtest/gtest.h>

#include "content/layouts/ObjectViewer.h"
#include "content/layouts/Scenes.h"
#include "content/layouts/Viewer.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/profile/Profile.h"
#include "platform/audio/AudioDevices.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "tests/game/ContentFixture.h"

namespace brittle::test {

class ViewerScene {
public:
    ViewerScene() : mPreviousRoot(engine::Resources::contentRoot()) {
        SoundManager::ResetForTests();
        VibrationManager::ResetForTests();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    }
    ~ViewerScene() {
        SoundManager::ResetForTests();
        VibrationManager::ResetForTests();
        Profile::currentLevel = nullptr;
        engine::Resources::SetContentRoot(mPreviousRoot);
    }

    // Builds the viewer of one object on the engine; false (with the reason) when it cannot be shown.
    testing::AssertionResult Open(engine::Engine& engine, const std::string& objectId) {
        engine::AudioDevices::InstallForRun(true);
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        auto input = std::make_unique<engine::InputManager>();
        input_ = input.get();
        engine.SetInput(std::move(input));
        RegisterContent();
        if (std::string error = PrepareViewer(objectId); !error.empty())
            return testing::AssertionFailure() << error;
        if (!engine::SceneManager::LoadFirstScene(kViewerScene))
            return testing::AssertionFailure() << "no scene";
        viewer = engine::FindObjectOfType<ObjectViewer>();
        if (!viewer) return testing::AssertionFailure() << "no viewer in the scene";
        return testing::AssertionSuccess();
    }

    engine::InputManager* input_ = nullptr;
    engine::Ref<ObjectViewer> viewer;

private:
    std::filesystem::path mPreviousRoot;
    FreshStore mStore;
};

}  // namespace brittle::test
