// The moment an object gives way: N small convex pieces (200, as a level's object; 1000, a stress object),
// resting kinematic as the walls of a hollow box (the wooden box level), all turn dynamic at once with the
// explosion's push (2 units/s away from the centre and a random torque in [-1, 1] N·m per axis), fall under
// the level's half gravity and settle on the ground; stepped in 0.02 s steps until every piece sleeps, or
// 30 s of game time have passed.
//
// Four ways of running the same bodies, each reporting the mean and the 99th percentile of one step, the
// steps of one run and the share of pieces asleep when it ended:
//   BareBullet          the same scene written straight against a btDiscreteDynamicsWorld, with the engine's
//                       margins and body settings
//   BareBulletDefaults  the same with Bullet's own default settings: what the engine's settings (continuous
//                       collision, restitution, sleeping thresholds) cost
//   EngineWorld  the engine's PhysicsWorld alone, no objects.
//   EngineFrame  the headless engine: pieces are objects with a Rigidbody, a MeshCollider and a piece
//                component, the physics simulation installed; the explosion is done by game code in Update,
//                as the level does. One frame of 0.02 s is one physics step plus the frame's update phases,
//                so "step" here is a whole frame; the first is the frame whose Update explodes the object.
// The engine's runs report vs_bullet and vs_bullet_defaults (their mean step over the Bullet run's, which
// runs first), each with that run's steps and asleep share beside it: the pile of pieces is chaotic, so each
// variant's pieces land differently and make different numbers of contacts, and a ratio holds only when
// both runs did about the same work. EngineFrame also reports the share of its own frames spent inside the
// world's step (frame_over_world_step), the same bodies in the same run.
// Targets on the development machine: EngineFrame under 2 ms mean for 200 pieces and under 16 ms for 1000,
// and within 1.3x of Bullet's own cost.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/BareBullet.h"
#include "platform/engine/Engine.h"
#include "platform/geometry/ConvexHull.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr float kPiece = 0.08f;
constexpr float kSpacing = 0.083f;
constexpr float kStep = 0.02f;
constexpr int kMaxSteps = 1500;
constexpr float kGroundHalf = 20;
const Vector3 kGravity(0, -4.905f, 0);

// The smallest hollow cube whose walls hold `count` pieces.
int SideFor(int count) {
    int side = 2;
    while (side * side * side - (side - 2) * (side - 2) * (side - 2) < count) ++side;
    return side;
}

Vector3 CentreFor(int count) {
    return Vector3(0, SideFor(count) * kSpacing / 2, 0);
}

// Jittered little blocks in the object's frame (the object's origin at the ground's centre), as the models
// cut them: every piece's points sit around its place in the stack, not around its own origin.
std::vector<std::vector<Vector3>> MakePieces(int count) {
    const int side = SideFor(count);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.1f * kPiece, 0.1f * kPiece);
    std::vector<std::vector<Vector3>> pieces;
    for (int y = 0; y < side; ++y)
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                const bool wall =
                    x == 0 || y == 0 || z == 0 || x == side - 1 || y == side - 1 || z == side - 1;
                if (!wall || int(pieces.size()) == count) continue;
                const Vector3 centre((x - side / 2 + 0.5f) * kSpacing, (y + 0.5f) * kSpacing,
                                     (z - side / 2 + 0.5f) * kSpacing);
                std::vector<Vector3> points;
                for (int i = 0; i < 8; ++i) {
                    const Vector3 corner(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                    points.push_back(centre + corner * (0.4f * kPiece) +
                                     Vector3(jitter(random), jitter(random), jitter(random)));
                }
                for (int i = 0; i < 4; ++i)
                    points.push_back(centre + Vector3(jitter(random), jitter(random), jitter(random)));
                pieces.push_back(std::move(points));
            }
    return pieces;
}

const std::vector<std::vector<Vector3>>& Pieces(int count) {
    static std::map<int, std::vector<std::vector<Vector3>>> cache;
    auto it = cache.find(count);
    if (it == cache.end()) it = cache.emplace(count, MakePieces(count)).first;
    return it->second;
}

// The explosion's push of each piece, drawn once so every run gets the same.
struct Push {
    Vector3 velocity, torque;
};
const std::vector<Push>& Pushes(int count) {
    static std::map<int, std::vector<Push>> cache;
    auto it = cache.find(count);
    if (it != cache.end()) return it->second;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Push> all;
    for (const auto& points : Pieces(count)) {
        const Vector3 centre = engine::BuildConvexHull(points).hull.centroid;
        const float r1 = unit(random), r2 = unit(random), r3 = unit(random);
        all.push_back({glm::normalize(centre - CentreFor(count)) * 2.f, Vector3(r1, r2, r3)});
    }
    return cache.emplace(count, std::move(all)).first->second;
}

// What a bare Bullet run did, by piece count, for the engine's runs to put beside their ratios.
struct BulletRun {
    double meanStep = 0;
    double steps = 0;
    double asleep = 0;
};
std::map<int, BulletRun> gBullet, gBulletDefaults;

struct StepTimes {
    std::vector<double> seconds;  // every step of every run
    double worldSeconds = 0;      // EngineFrame: the part spent in the world's own step, over all frames
    double asleep = 0;            // fraction of pieces asleep when the last run ended
    double Mean() const {
        double total = 0;
        for (double s : seconds) total += s;
        return seconds.empty() ? 0 : total / double(seconds.size());
    }
    void Report(benchmark::State& state, BulletRun* keep = nullptr) const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const double mean = Mean();
        const double steps = double(sorted.size()) / double(std::max<int64_t>(state.iterations(), 1));
        state.counters["steps"] = steps;  // of one run
        state.counters["asleep"] = asleep;
        state.counters["mean_step_ms"] = 1e3 * mean;
        state.counters["p99_step_ms"] =
            sorted.empty() ? 0 : 1e3 * sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        if (worldSeconds > 0) {
            state.counters["mean_world_step_ms"] = 1e3 * worldSeconds / double(sorted.size());
            state.counters["frame_over_world_step"] = mean * double(sorted.size()) / worldSeconds;
        }
        if (keep) {
            *keep = {mean, steps, asleep};
            return;
        }
        const int count = int(state.range(0));
        for (const auto& [name, runs] :
             {std::pair{"bullet", &gBullet}, std::pair{"bullet_defaults", &gBulletDefaults}}) {
            auto it = runs->find(count);
            if (it == runs->end() || it->second.meanStep <= 0) continue;
            state.counters[std::string("vs_") + name] = mean / it->second.meanStep;
            state.counters[std::string(name) + "_steps"] = it->second.steps;
            state.counters[std::string(name) + "_asleep"] = it->second.asleep;
        }
    }
};

template <class StepFn, class AsleepFn>
void StepUntilSettled(benchmark::State& state, int count, StepTimes& times, StepFn step, AsleepFn asleep) {
    double total = 0;
    int sleeping = 0;
    for (int i = 0; i < kMaxSteps && sleeping < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.seconds.push_back(seconds);
        total += seconds;
        sleeping = asleep();
    }
    times.asleep = double(sleeping) / count;
    state.SetIterationTime(total);
}

// What a piece of a breakable object carries besides its body and collider: it breaks the way the level
// breaks pieces (gravity on, kinematic off, push, torque).
class Piece : public engine::Behaviour<Piece> {
public:
    engine::Ref<engine::Rigidbody> body;
    Vector3 push{0.f}, torque{0.f};
    bool broken = false;

    void Explode() {
        broken = true;
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->SetVelocity(push);
        body->AddTorque(torque, engine::ForceMode::Force);
    }

protected:
    void Start() override { body = GetComponent<engine::Rigidbody>(); }
};

// Explodes every piece in the Update of the frame it is told to.
class Detonator : public engine::Behaviour<Detonator> {
public:
    std::vector<engine::Ref<Piece>> pieces;
    bool armed = false;

protected:
    void Update() override {
        if (!armed) return;
        armed = false;
        for (const auto& p : pieces) p->Explode();
    }
};

void EngineFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    StepTimes times;
    for (auto _ : state) {
        engine::Engine e;
        e.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        engine::Physics::SetGravity(kGravity);
        auto ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(2 * kGroundHalf, 1, 2 * kGroundHalf);
        auto object = engine::GameObject::Create("WoodenBox");
        auto detonator = object->AddComponent<Detonator>();
        std::vector<engine::Ref<engine::Rigidbody>> bodies;
        for (size_t i = 0; i < Pieces(count).size(); ++i) {
            auto go = engine::GameObject::Create("Part", object->transform());
            go->tag = "BreakablePart";
            auto body = go->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            engine::MeshData mesh;
            mesh.positions = Pieces(count)[i];
            go->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
            auto piece = go->AddComponent<Piece>();
            piece->push = Pushes(count)[i].velocity;
            piece->torque = Pushes(count)[i].torque;
            detonator->pieces.push_back(piece);
            bodies.push_back(body);
        }
        e.RunFrames(2, kStep);    // the pieces are in the world and started, resting
        detonator->armed = true;  // the first timed frame explodes them in its Update
        StepUntilSettled(
            state, count, times, [&] { e.RunFrame(kStep); },
            [&] {
                times.worldSeconds += engine::PhysicsSimulation::Current()->lastWorldStepSeconds();
                return int(std::count_if(bodies.begin(), bodies.end(),
                                         [](const auto& b) { return b->IsSleeping(); }));
            });
    }
    times.Report(state);
}

void EngineWorld(benchmark::State& state) {
    const int count = int(state.range(0));
    StepTimes times;
    for (auto _ : state) {
        engine::PhysicsWorld world;
        world.SetGravity(kGravity);
        engine::BodyDesc groundDesc;
        groundDesc.type = engine::BodyType::Static;
        groundDesc.pose.position = Vector3(0, -0.5f, 0);
        world.CreateCollider(world.CreateBody(groundDesc).id,
                             engine::ColliderDesc::Box(Vector3(kGroundHalf, 0.5f, kGroundHalf)));
        std::vector<engine::BodyId> bodies;
        for (const auto& points : Pieces(count)) {
            engine::BodyDesc desc;
            desc.type = engine::BodyType::Kinematic;
            const engine::BodyId body = world.CreateBody(desc).id;
            world.CreateCollider(body, engine::ColliderDesc::Hull(points));
            bodies.push_back(body);
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            world.SetType(bodies[i], engine::BodyType::Dynamic);
            world.SetLinearVelocity(bodies[i], Pushes(count)[i].velocity);
            world.AddTorque(bodies[i], Pushes(count)[i].torque);
        }
        StepUntilSettled(
            state, count, times, [&] { world.Step(kStep); },
            [&] {
                return int(std::count_if(bodies.begin(), bodies.end(),
                                         [&](engine::BodyId b) { return world.IsSleeping(b); }));
            });
    }
    times.Report(state);
}

// The same scene written straight against Bullet, with the engine's shape margins and body settings, or with
// Bullet's defaults.
void RunBareBullet(benchmark::State& state, bench::BulletSettings settings, std::map<int, BulletRun>& runs) {
    const int count = int(state.range(0));
    StepTimes times;
    for (auto _ : state) {
        bench::BareBulletScene scene(kGravity, settings);
        btDiscreteDynamicsWorld& world = scene.world();
        scene.AddGround(btVector3(kGroundHalf, 0.5f, kGroundHalf), btVector3(0, -0.5f, 0));
        std::vector<btRigidBody*> pieces;
        for (const auto& points : Pieces(count)) pieces.push_back(scene.AddPiece(points));
        for (btRigidBody* body : pieces) scene.MakeDynamic(body);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Vector3 v = Pushes(count)[i].velocity, t = Pushes(count)[i].torque;
            pieces[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            pieces[i]->applyTorque(btVector3(t.x, t.y, t.z));
        }
        StepUntilSettled(
            state, count, times, [&] { world.stepSimulation(kStep, 0, kStep); },
            [&] {
                return int(std::count_if(pieces.begin(), pieces.end(), [](btRigidBody* b) {
                    return b->getActivationState() == ISLAND_SLEEPING;
                }));
            });
    }
    times.Report(state, &runs[count]);
}

void BareBullet(benchmark::State& state) {
    RunBareBullet(state, bench::BulletSettings::Engine, gBullet);
}

void BareBulletDefaults(benchmark::State& state) {
    RunBareBullet(state, bench::BulletSettings::BulletDefaults, gBulletDefaults);
}

}  // namespace

// The Bullet runs first: the engine's runs put their ratios to them.
BENCHMARK(BareBullet)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BareBulletDefaults)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(EngineWorld)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(EngineFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
