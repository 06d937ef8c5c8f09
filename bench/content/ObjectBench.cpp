// The frame cost of the catalogue's largest object giving way: the template "Objects/" + id as the level
// instantiates it (pieces with a MeshRenderer, a convex MeshCollider, a kinematic Rigidbody and a
// BreakablePart) on the ground template, exploded by BreakableObject::Explode in an Update, falling under
// the level's half gravity and settling on the ground. Frames of 0.02 s, so each frame is one physics step
// plus the frame's update phases, headless, until every piece sleeps or 30 s of game time have passed.
//
//   ObjectExplodesEngine  the headless engine; reports mean_frame_ms and p99_frame_ms, and vs_bullet: the
//                         mean frame over the mean step of ObjectExplodesBullet, with that run's steps and
//                         asleep share beside its own frames and asleep share (the pile is chaotic: a ratio
//                         holds only when both runs did about the same work); vs_bullet_defaults likewise
//   ObjectExplodesBullet  the same bodies (each piece's hull, the same push and torque, the ground's box)
//                         written straight against a btDiscreteDynamicsWorld, with the engine's margins and
//                         body settings
//   ObjectExplodesBulletDefaults  the same with Bullet's own default settings: what the engine's settings
//                         (continuous collision, restitution, sleeping thresholds) cost
// Targets on the development machine: under 2 ms mean frame, and vs_bullet under 1.3. The stress object of
// 1,000 pieces is PhysicsBench's EngineFrame/1000 beside its BareBullet/1000 (under 16 ms mean).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/ExplodingObject.h"
#include "content/layouts/LevelTemplates.h"
#include "content/materials/Materials.h"
#include "content/models/ObjectModel.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/profile/Profile.h"
#include "platform/engine/Engine.h"
#include "platform/geometry/ConvexHull.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

using bench::kExplosionStep;
using bench::LargestObject;
using bench::Times;

const Vector3 kGravity(0, -4.905f, 0);

// What a bare Bullet run did, for the engine's run to put beside its ratio (the Bullet runs go first).
struct BulletRun {
    double meanStep = 0;
    double steps = 0;  // per run
    double asleep = 0;
};
BulletRun gBullet, gBulletDefaults;

// The explosion's torque per piece, drawn once so both ways get the same.
const std::vector<Vector3>& Torques(size_t count) {
    static std::vector<Vector3> torques;
    if (torques.size() != count) {
        engine::RandomGenerator random(11);
        torques.clear();
        for (size_t i = 0; i < count; ++i) {
            const float r1 = random.Range(-1.f, 1.f), r2 = random.Range(-1.f, 1.f),
                        r3 = random.Range(-1.f, 1.f);
            torques.push_back(Vector3(r1, r2, r3));
        }
    }
    return torques;
}

// Explodes the object in the Update of the frame it is armed for, with the drawn torques.
class Detonator : public engine::Behaviour<Detonator> {
public:
    engine::Ref<brittle::BreakableObject> object;
    bool armed = false;

protected:
    void Update() override {
        if (!armed || !object) return;
        armed = false;
        object->Explode();
    }
};

void ObjectExplodesEngine(benchmark::State& state) {
    const std::string id = LargestObject();
    Times times;
    double asleep = 0;
    brittle::LevelProfile level;  // the ground and the rim take its colours, as in a level
    brittle::Profile::currentLevel = &level;
    for (auto _ : state) {
        engine::Engine e;
        e.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::Physics::SetGravity(kGravity);
        engine::Random::InitState(11);
        brittle::RegisterMaterials();
        brittle::RegisterLevelTemplates();
        engine::Resources::Instantiate(brittle::kGroundPath);
        auto object = engine::Resources::Instantiate(std::string(brittle::kObjectsPath) + id)
                          ->GetComponent<brittle::BreakableObject>();
        auto detonator = engine::GameObject::Create("Detonator")->AddComponent<Detonator>();
        detonator->object = object;
        e.RunFrames(2, kExplosionStep);  // the pieces are in the world, started and resting
        detonator->armed = true;
        std::vector<engine::Ref<engine::Rigidbody>> bodies;
        for (const auto& part : object->parts) bodies.push_back(part->rigidbody);
        int sleeping = 0;
        const double total = bench::FramesUntilAsleep(e, bodies, times, bench::SteadySeconds, &sleeping);
        asleep = double(sleeping) / double(bodies.size());
        state.SetIterationTime(total);
    }
    brittle::Profile::currentLevel = nullptr;
    state.SetLabel(id + ", " + std::to_string(brittle::GetObjectModel(id).pieces.size()) + " pieces");
    state.counters["frames"] = double(times.seconds.size()) / double(state.iterations());
    state.counters["asleep"] = asleep;
    state.counters["mean_frame_ms"] = 1e3 * times.Mean();
    state.counters["p99_frame_ms"] = 1e3 * times.P99();
    for (const auto& [name, run] :
         {std::pair{"bullet", &gBullet}, std::pair{"bullet_defaults", &gBulletDefaults}}) {
        if (run->meanStep <= 0) continue;
        state.counters[std::string("vs_") + name] = times.Mean() / run->meanStep;
        state.counters[std::string(name) + "_steps"] = run->steps;
        state.counters[std::string(name) + "_asleep"] = run->asleep;
    }
}

void ExplodeInBullet(benchmark::State& state, bench::BulletSettings settings, BulletRun& run) {
    const std::string id = LargestObject();
    const brittle::ObjectModel& model = brittle::GetObjectModel(id);
    Times times;
    double asleep = 0;
    for (auto _ : state) {
        bench::BareBulletScene scene(kGravity, settings);
        const std::vector<btRigidBody*> pieces = bench::ExplodeInBareBullet(
            scene, model, [count = model.pieces.size()](size_t i) { return Torques(count)[i]; });
        int sleeping = 0;
        const double total =
            bench::StepUntilAsleep(scene.world(), pieces, times, bench::SteadySeconds, &sleeping);
        asleep = double(sleeping) / double(pieces.size());
        state.SetIterationTime(total);
    }
    run = {times.Mean(), double(times.seconds.size()) / double(state.iterations()), asleep};
    state.SetLabel(id);
    state.counters["steps"] = run.steps;
    state.counters["asleep"] = asleep;
    state.counters["mean_step_ms"] = 1e3 * times.Mean();
    state.counters["p99_step_ms"] = 1e3 * times.P99();
}

void ObjectExplodesBullet(benchmark::State& state) {
    ExplodeInBullet(state, bench::BulletSettings::Engine, gBullet);
}

void ObjectExplodesBulletDefaults(benchmark::State& state) {
    ExplodeInBullet(state, bench::BulletSettings::BulletDefaults, gBulletDefaults);
}

}  // namespace

BENCHMARK(ObjectExplodesBullet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ObjectExplodesBulletDefaults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ObjectExplodesEngine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
