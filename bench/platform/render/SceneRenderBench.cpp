// Building one frame's description from a level-sized scene: a camera, a light, 1000 mesh renderers (the
// pieces of a large breakable object, moving, so every world matrix is rebuilt) and a burst of particles,
// drawn by the null renderer. What the render system costs each frame before any GPU work.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneRenderSystem.h"

namespace {

engine::MeshData Box() {
    engine::MeshData m;
    for (int i = 0; i < 8; ++i) {
        m.positions.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        m.normals.push_back(glm::normalize(m.positions.back()));
    }
    m.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return m;
}

void BM_BuildFrame1000Renderers(benchmark::State& state) {
    engine::Engine e;
    auto system = std::make_unique<engine::SceneRenderSystem>(engine::CreateNullRenderer());
    engine::SceneRenderSystem& render = *system;
    e.SetRenderer(std::move(system));
    auto camera = engine::GameObject::Create("Camera");
    camera->transform().SetPosition({0, 1, -3});
    camera->AddComponent<engine::Camera>();
    engine::GameObject::Create("Light")->AddComponent<engine::Light>()->shadows = engine::ShadowMode::Soft;
    auto mesh = engine::MakeMeshAsset(Box(), "Piece");
    auto material = std::make_shared<engine::Material>("Lit");
    auto object = engine::GameObject::Create("Object");
    for (int i = 0; i < 1000; ++i) {
        auto piece = engine::GameObject::Create("Piece", object->transform());
        piece->transform().SetLocalPosition(
            {float(i % 10) * 0.1f, float(i / 100) * 0.1f, float(i / 10 % 10) * 0.1f});
        piece->AddComponent<engine::MeshFilter>(mesh);
        piece->AddComponent<engine::MeshRenderer>(material);
    }
    auto effect = engine::GameObject::Create("Effect")->AddComponent<engine::ParticleEffect>();
    engine::ParticleBurst burst;
    burst.desc.count = 200;
    burst.desc.maxLifetime = burst.desc.minLifetime = 1e6f;
    effect->bursts = {burst};
    engine::FrameDesc frame;
    float angle = 0;
    for (auto _ : state) {
        angle += 1.0f;
        object->transform().SetLocalEulerAngles({0, angle, 0});
        render.BuildFrame(frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = double(frame.items.size());
}
BENCHMARK(BM_BuildFrame1000Renderers)->Unit(benchmark::kMicrosecond);

}  // namespace
