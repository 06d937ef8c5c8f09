// One frame's Update over a scene of 1000 objects, and copying a 200-piece breakable object.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// Changes its own transform in every Update, so each object has a new rotation to apply each
// frame.
class Spinner : public engine::Behaviour<Spinner> {
public:
    float angle = 0;
    engine::Ref<engine::Transform> pivot;

protected:
    void Update() override {
        angle += engine::Time::deltaTime() * 60.f;
        // One subtraction is enough while a step stays below 360 degrees, that is, for frames
        // shorter than 6 s at 60 degrees per second.
        if (angle >= 360.f) angle -= 360.f;
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

class Piece : public engine::Behaviour<Piece> {
public:
    engine::Ref<engine::GameObject> owner;
    engine::Event<int> OnBreak;
    bool broken = false;
};

class Holder : public engine::Behaviour<Holder> {
public:
    std::vector<engine::Ref<Piece>> parts;
};

void BM_FrameUpdate1000Objects(benchmark::State& state) {
    engine::Engine e;
    auto root = engine::GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
        auto go = engine::GameObject::Create("obj", root->transform());
        go->AddComponent<Spinner>()->pivot = root->transform();
    }
    // Runs before the timed loop, so what only the first frames do stays out of the measurement.
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_FrameUpdate1000Objects);

void BM_Instantiate200Pieces(benchmark::State& state) {
    engine::Engine e;
    engine::Resources::RegisterTemplate("Objects/Bench", [] {
        auto root = engine::GameObject::Create("Bench");
        auto holder = root->AddComponent<Holder>();
        for (int i = 0; i < 200; ++i) {
            auto piece = engine::GameObject::Create("Piece", root->transform());
            auto p = piece->AddComponent<Piece>();
            // With this link up to the root and the holder's list down to the pieces, the copied
            // hierarchy is full of references to its own objects, not just plain values.
            p->owner = root;
            holder->parts.push_back(p);
        }
        return root;
    });
    auto t = engine::Resources::Load("Objects/Bench");
    for (auto _ : state) {
        auto copy = engine::Instantiate(t);
        // Destroying the copy is timed too; without it the scene would grow by 201 objects per
        // iteration.
        engine::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_Instantiate200Pieces);

}  // namespace
