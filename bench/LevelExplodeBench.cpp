// A frame of the level screen while the catalogue's largest object gives way, with the HUD shown: the real
// level scene (cameras, light, ground, hammer and treasure holders, the HUD canvases with the title, the
// coins, the progress indicator and the task text) of a level of that object, the object exploded by
// BreakableObject::Explode between two frames, which wins the level: the win panel, its coin show, the
// treasure's rise and win effect and the hammer's retreat run on top of the falling pieces. Headless: the
// null renderer (the canvases still lay out and batch), real physics, headless audio. Frames of 0.02 s, so
// each frame is one physics step plus everything else of the frame, until every piece sleeps or 30 s of
// game time have passed.
//
//   LevelExplodesBullet   the same bodies (each piece's hull, the same push, drawn torques, the ground's box)
//                         straight against a btDiscreteDynamicsWorld set up as the engine's (BareBullet.h)
//   LevelExplodesWithHud  the engine's frame; reports mean_frame_ms, p99_frame_ms and vs_bullet: the mean
//                         frame over the mean step of LevelExplodesBullet
// Target on the development machine: vs_bullet under 1.3. Both sides are timed on one clock, the thread's
// CPU time (bench::ThreadSeconds), not the wall clock, so that a machine busy with other work does not tilt
// the ratio.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/ExplodingObject.h"
#include "content/layouts/Scenes.h"
#include "content/models/ObjectModel.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/profile/LevelsRandomizer.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/audio/AudioDevices.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace {

using engine::Vector3;

using bench::kExplosionStep;
using bench::LargestObject;
using bench::Times;

double gBulletMeanStep = 0;  // filled by LevelExplodesBullet, which runs first

// Runs frames until the level screen of the current level is up: its controller started, the fade gone.
bool UntilLevelShown(engine::Engine& engine, const engine::Ref<brittle::Level>& previous) {
    for (int i = 0; i < 600; ++i) {
        engine.RunFrame(kExplosionStep);
        const auto level = brittle::Level::instance;
        if (level && level != previous && level->started && level->breakableObject &&
            !brittle::ScenesManager::isFadeShown())
            return true;
    }
    return false;
}

void LevelExplodesWithHud(benchmark::State& state) {
    const std::string id = LargestObject();
    engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    engine::SetStore(std::make_unique<engine::MemoryStore>());
    Times times;
    double asleep = 0;
    {
        engine::Engine engine;
        engine.SetRenderer(std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer()));
        engine.SetInput(std::make_unique<engine::InputManager>());
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::AudioDevices::InstallForRun(true);
        engine::Random::InitState(11);
        engine::ui::RegisterSpriteLoader();
        brittle::RegisterContent();
        engine::SceneManager::LoadFirstScene(brittle::kFirstScene);
        if (!UntilLevelShown(engine, {})) {
            state.SkipWithError("the level screen did not come up");
            return;
        }
        // The first level of the order that shows the largest object; not one with a time limit, whose
        // countdown would only delay the start.
        int position = -1;
        for (size_t i = 0; i < brittle::LevelsRandomizer::indexes.size() && position < 0; ++i) {
            const auto& info = brittle::Profile::levels[size_t(brittle::LevelsRandomizer::indexes[i])]->info;
            if (info.objectId == id && !brittle::RulesOf(info.kind).hasTimeLimit) position = int(i);
        }
        if (position < 0) {
            state.SkipWithError("no level shows the largest object");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            while (brittle::Profile::currentLevelIndex() != position)
                brittle::Profile::IncreaseCurrentLevelIndex();
            brittle::Profile::SwitchToNextLevel();
            const engine::Ref<brittle::Level> previous = brittle::Level::instance;
            brittle::ScenesManager::LoadScene(brittle::ScenesManager::kLevelScene);
            if (!UntilLevelShown(engine, previous)) {
                state.SkipWithError("the level screen did not come up again");
                return;
            }
            const auto level = brittle::Level::instance;
            std::vector<engine::Ref<engine::Rigidbody>> bodies;
            for (const auto& part : level->breakableObject->parts) bodies.push_back(part->rigidbody);
            level->breakableObject->Explode();
            state.ResumeTiming();

            int sleeping = 0;
            const double total =
                bench::FramesUntilAsleep(engine, bodies, times, bench::ThreadSeconds, &sleeping);
            asleep = double(sleeping) / double(bodies.size());
            state.SetIterationTime(total);
        }
        brittle::ScenesManager::ResetForTests();
    }
    engine::SetStore(nullptr);
    state.SetLabel(id + ", " + std::to_string(brittle::GetObjectModel(id).pieces.size()) + " pieces");
    state.counters["frames"] = double(times.seconds.size()) / double(state.iterations());
    state.counters["asleep"] = asleep;
    state.counters["mean_frame_ms"] = 1e3 * times.Mean();
    state.counters["p99_frame_ms"] = 1e3 * times.P99();
    if (gBulletMeanStep > 0) state.counters["vs_bullet"] = times.Mean() / gBulletMeanStep;
}

void LevelExplodesBullet(benchmark::State& state) {
    const std::string id = LargestObject();
    const brittle::ObjectModel& model = brittle::GetObjectModel(id);
    engine::RandomGenerator random(11);  // drawn on from run to run
    Times times;
    for (auto _ : state) {
        bench::BareBulletScene scene(Vector3(0, -4.905f, 0));
        const std::vector<btRigidBody*> pieces = bench::ExplodeInBareBullet(scene, model, [&random](size_t) {
            const float r1 = random.Range(-1.f, 1.f), r2 = random.Range(-1.f, 1.f),
                        r3 = random.Range(-1.f, 1.f);
            return Vector3(r1, r2, r3);
        });
        int sleeping = 0;
        state.SetIterationTime(
            bench::StepUntilAsleep(scene.world(), pieces, times, bench::ThreadSeconds, &sleeping));
    }
    gBulletMeanStep = times.Mean();
    state.SetLabel(id);
    state.counters["steps"] = double(times.seconds.size()) / double(state.iterations());
    state.counters["mean_step_ms"] = 1e3 * times.Mean();
    state.counters["p99_step_ms"] = 1e3 * times.P99();
}

}  // namespace

BENCHMARK(LevelExplodesBullet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(LevelExplodesWithHud)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
