// What the finds' glow costs a frame: a level-sized scene (a camera, a light, 300 lit pieces and one
// glowing find) drawn by the real GL renderer into an offscreen 1080 x 1920 window, with the glow off, on
// with nothing glowing, and on with the find glowing. Each frame ends with glFinish, so the time is the
// drawing's, not only its submission's. Compare the three rows: the difference is the glow's price.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "game/effects/CrossFlare_Pirl.h"
#include "platform/core/LayerMask.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"

namespace {

engine::MeshData Box() {
    engine::MeshData m;
    const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            const engine::Vector3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3] * s;
            const auto base = uint32_t(m.positions.size());
            for (auto [i, j] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                m.positions.push_back((n + u * float(i) + v * float(j)) * 0.5f);
                m.normals.push_back(n);
            }
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
        }
    }
    return m;
}

// 0: no glow; 1: glow on, nothing glowing; 2: glow on, the find glowing.
void BM_LevelFrameGlow(benchmark::State& state) {
    std::string error;
    engine::WindowDesc desc;
    desc.offscreen = true;
    desc.width = 1080;
    desc.height = 1920;
    desc.resizable = false;
    auto window = engine::Window::Create(desc, &error);
    if (!window) {
        state.SkipWithError(("no offscreen GL window: " + error).c_str());
        return;
    }
    engine::Engine e;
    engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
    engine::Screen::Reset();
    engine::Screen::SetWindowSize(window->DrawableWidth(), window->DrawableHeight());
    auto renderer = engine::CreateGlRenderer(&error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    e.SetRenderer(std::make_unique<engine::SceneRenderSystem>(std::move(renderer)));
    const int glowLayer = engine::LayerMask::Register(brittle::CrossFlare_Pirl::kGlowLayer);

    auto cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 1.1f, -2.05f});
    cameraObject->transform().LookAt({0, 0.48f, 0});
    auto camera = cameraObject->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 30;
    engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    auto mesh = engine::MakeMeshAsset(Box(), "Piece");
    auto material = std::make_shared<engine::Material>("Lit");
    material->SetColor("_Color", engine::Color(0.8f, 0.5f, 0.6f, 1));
    for (int i = 0; i < 300; ++i) {
        auto piece = engine::GameObject::Create("Piece");
        piece->transform().SetPosition(
            {float(i % 10) * 0.09f - 0.45f, float(i / 30) * 0.09f, float(i / 10 % 3) * 0.09f});
        piece->transform().SetLocalScale(engine::Vector3(0.08f));
        piece->AddComponent<engine::MeshFilter>(mesh);
        piece->AddComponent<engine::MeshRenderer>(material);
    }
    auto gold = std::make_shared<engine::Material>("Lit");
    gold->SetColor("_Color", engine::Color(1, 0.85f, 0.35f, 1));
    auto find = engine::GameObject::Create("Find");
    find->transform().SetPosition({0, 0.81f, 0});
    find->transform().SetLocalScale(engine::Vector3(0.2f));
    find->AddComponent<engine::MeshFilter>(mesh);
    find->AddComponent<engine::MeshRenderer>(gold);

    const int mode = int(state.range(0));
    if (mode > 0) cameraObject->AddComponent<brittle::CrossFlare_Pirl>()->m_layerMask = 1u << glowLayer;
    if (mode == 2) find->SetLayer(glowLayer);
    e.RunFrames(3, engine::Engine::kDefaultFrameTime);
    glFinish();
    for (auto _ : state) {
        e.RunFrame(engine::Engine::kDefaultFrameTime);
        glFinish();
    }
    engine::Screen::Reset();
}
BENCHMARK(BM_LevelFrameGlow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
