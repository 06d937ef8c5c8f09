// The work of one scene change to the level screen, fades excluded: the blank scene replaces the level
// screen, the level screen is built again, and its first frame sets the level up (the object and the
// finds instantiated, the HUD started). Headless: null renderer (canvases still build their batches),
// real physics, headless audio. Every template is built once before timing, as after the first level of
// a run. Target: under 50 ms on the development machine.

#include <benchmark/benchmark.h>

#include <chrono>

#include "content/layouts/Scenes.h"
#include "game/level/Level.h"
#include "game/scenes/ScenesManager.h"
#include "platform/audio/AudioDevices.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace {

void BM_LevelSceneChange(benchmark::State& state) {
    engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    engine::SetStore(std::make_unique<engine::MemoryStore>());
    {
        engine::Engine engine;
        engine.SetRenderer(std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer()));
        engine.SetInput(std::make_unique<engine::InputManager>());
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::AudioDevices::InstallForRun(true);
        engine::ui::RegisterSpriteLoader();
        brittle::RegisterContent();
        engine::SceneManager::LoadFirstScene(brittle::kFirstScene);
        for (int i = 0; i < 120 && !(brittle::Level::instance && !brittle::ScenesManager::isFadeShown()); ++i)
            engine.RunFrame(engine::Engine::kDefaultFrameTime);

        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine::SceneManager::LoadScene(brittle::ScenesManager::kEmptyScene);
            engine.RunFrame(engine::Engine::kDefaultFrameTime);  // the level screen goes at its end
            engine::SceneManager::LoadScene(brittle::ScenesManager::kLevelScene);
            engine.RunFrame(engine::Engine::kDefaultFrameTime);  // built at its end
            engine.RunFrame(engine::Engine::kDefaultFrameTime);  // the level's first frame: its setup
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            benchmark::DoNotOptimize(brittle::Level::instance.Get());
        }
        brittle::ScenesManager::ResetForTests();
    }
    engine::SetStore(nullptr);
}
BENCHMARK(BM_LevelSceneChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
