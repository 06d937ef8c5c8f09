#pragma once
// What the benchmarks of the catalogue's largest object giving way share (LevelExplodeBench.cpp,
// content/ObjectBench.cpp): which object that is, the times of a run's frames or steps, its bodies written
// straight against bare Bullet, and the loops that run frames or steps until every piece sleeps. Frames and
// steps of 0.02 s, at most 1,500 of them (30 s of game time).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/BareBullet.h"
#include "content/layouts/LevelTemplates.h"
#include "content/models/ObjectModel.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace bench {

inline constexpr float kExplosionStep = 0.02f;
inline constexpr int kMaxExplosionFrames = 1500;

// The id of the catalogue's object of the most pieces (the first such in the catalogue's order).
inline std::string LargestObject() {
    std::string largest;
    size_t most = 0;
    for (const std::string& id : brittle::ObjectModelIds()) {
        const size_t n = brittle::GetObjectModel(id).pieces.size();
        if (n > most) most = n, largest = id;
    }
    return largest;
}

// Seconds each frame or step took, over all the runs of a benchmark.
struct Times {
    std::vector<double> seconds;
    double Mean() const {
        double total = 0;
        for (double s : seconds) total += s;
        return seconds.empty() ? 0 : total / double(seconds.size());
    }
    double P99() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    }
};

// Seconds on the steady clock since its start.
inline double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds of CPU time the calling thread has used: a machine busy with other work does not lengthen them.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The object's pieces in a bare scene as the level has them: each piece's hull resting (kinematic) on the
// ground's box, one step taken (the engine's frames before the blow); then the blow: every piece dynamic,
// pushed away from the centre at 2 units/s and turned by torque(i).
inline std::vector<btRigidBody*> ExplodeInBareBullet(BareBulletScene& scene,
                                                     const brittle::ObjectModel& model,
                                                     const std::function<engine::Vector3(size_t)>& torque) {
    const engine::Vector3 groundSize =
        brittle::GetGroundModel().boundsMax - brittle::GetGroundModel().boundsMin;
    scene.AddGround(btVector3(groundSize.x / 2, 0.5f * brittle::kFloorDepth, groundSize.z / 2),
                    btVector3(0, -0.5f * brittle::kFloorDepth, 0));
    std::vector<btRigidBody*> pieces;
    for (const brittle::PieceModel& piece : model.pieces) {
        std::vector<engine::Vector3> points;
        for (const engine::Vector3& p : piece.mesh.positions) points.push_back(p + piece.position);
        pieces.push_back(scene.AddPiece(points));
    }
    scene.world().stepSimulation(kExplosionStep, 0, kExplosionStep);
    for (size_t i = 0; i < pieces.size(); ++i) {
        scene.MakeDynamic(pieces[i]);
        const engine::Vector3 v = glm::normalize(model.pieces[i].position) * 2.f, t = torque(i);
        pieces[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        pieces[i]->applyTorque(btVector3(t.x, t.y, t.z));
    }
    return pieces;
}

// Steps the bare world until every piece sleeps (or the step limit), each step timed by `now` (seconds) into
// times; the seconds of the steps together. *sleeping: the pieces asleep at the end.
inline double StepUntilAsleep(btDiscreteDynamicsWorld& world, const std::vector<btRigidBody*>& pieces,
                              Times& times, double (*now)(), int* sleeping) {
    double total = 0;
    *sleeping = 0;
    for (int i = 0; i < kMaxExplosionFrames && *sleeping < int(pieces.size()); ++i) {
        const double start = now();
        world.stepSimulation(kExplosionStep, 0, kExplosionStep);
        const double s = now() - start;
        times.seconds.push_back(s);
        total += s;
        *sleeping = int(std::count_if(pieces.begin(), pieces.end(), [](btRigidBody* b) {
            return b->getActivationState() == ISLAND_SLEEPING;
        }));
    }
    return total;
}

// The same for the engine's frames and the pieces' bodies, each frame timed by `now`: the same clock as the
// bare run it is put beside.
inline double FramesUntilAsleep(engine::Engine& engine,
                                const std::vector<engine::Ref<engine::Rigidbody>>& bodies, Times& times,
                                double (*now)(), int* sleeping) {
    double total = 0;
    *sleeping = 0;
    for (int i = 0; i < kMaxExplosionFrames && *sleeping < int(bodies.size()); ++i) {
        const double start = now();
        engine.RunFrame(kExplosionStep);
        const double s = now() - start;
        times.seconds.push_back(s);
        total += s;
        *sleeping = int(
            std::count_if(bodies.begin(), bodies.end(), [](const auto& b) { return b && b->IsSleeping(); }));
    }
    return total;
}

}  // namespace bench
