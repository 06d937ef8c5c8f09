#pragma once
// What a headless run of the whole game needs around its engine, as `brittle --headless` has it: the game's
// static state put back, a 540 x 960 screen, the shipped content, the SQLite store in a temporary data folder
// and a recording analytics client; SetUpEngine then gives an engine the null renderer, scripted input, real
// physics, the headless audio and haptics and a fixed seed, and registers the game's content. When it goes,
// everything is put back and the data folder removed; an engine it set up should be gone before it, or go
// right after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/level/WinPanel.h"
#include "platform/audio/AudioDevices.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/services/Analytics.h"
#include "platform/store/SqliteStore.h"
#include "tests/TempFolder.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {

class HeadlessGame {
public:
    // The data folder is a fresh temporary one named from `dataDirPrefix` ("brittle-level-" ->
    // /tmp/brittle-level-XXXXXX).
    explicit HeadlessGame(const std::string& dataDirPrefix) : mDataFolder(dataDirPrefix) {
        dataDir = mDataFolder.path().string();
        ResetGameStatics();
        engine::Screen::Reset();
        engine::Screen::PretendSize(540, 960);
        mPreviousRoot = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        engine::SetStore(std::make_unique<engine::SqliteStore>(
            (std::filesystem::path(dataDir) / "store.sqlite").string()));
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        engine::SetAnalytics(std::move(recording));
    }
    ~HeadlessGame() {
        engine::ui::CanvasDrawing::ResetContexts();
        engine::SetAnalytics(nullptr);
        engine::SetStore(nullptr);
        engine::Screen::Reset();
        engine::Resources::SetContentRoot(mPreviousRoot);
        ResetGameStatics();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The headless systems on `engine`, the engine's random numbers seeded, the game's content registered;
    // the scripted input, which the engine owns.
    engine::InputManager& SetUpEngine(engine::Engine& engine, uint64_t seed) {
        engine.SetRenderer(std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer()));
        auto input = std::make_unique<engine::InputManager>();
        engine::InputManager& scripted = *input;
        engine.SetInput(std::move(input));
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::AudioDevices::InstallForRun(true);
        engine::Random::InitState(seed);
        engine::ui::RegisterSpriteLoader();
        RegisterContent();
        return scripted;
    }

    std::string dataDir;
    engine::RecordingAnalytics* analytics = nullptr;  // owned by the engine's services until the run ends

private:
    TempFolder mDataFolder;  // goes after the destructor has closed the store in it
    std::filesystem::path mPreviousRoot;
};

}  // namespace brittle::test
