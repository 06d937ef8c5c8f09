#pragma once
// The offscreen window with its OpenGL 3.3 context that a GL test suite draws into: one per suite, as
// making a context is slow. Null, with the reason in `error`, when no context can be had (a test then fails:
// CI has Mesa). InstallGlRenderer gives a test's engine the GL renderer of that context.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/window/Window.h"

inline std::unique_ptr<engine::Window> CreateTestWindow(int width, int height, std::string* error) {
    engine::WindowDesc desc;
    desc.offscreen = true;
    desc.width = width;
    desc.height = height;
    desc.resizable = false;
    return engine::Window::Create(desc, error);
}

// The GL renderer of the current context set on `engine` as its scene render system, which the engine owns;
// null, with the reason in `error`, when the renderer cannot be made.
inline engine::SceneRenderSystem* InstallGlRenderer(engine::Engine& engine, std::string* error) {
    auto renderer = engine::CreateGlRenderer(error);
    if (!renderer) return nullptr;
    auto system = std::make_unique<engine::SceneRenderSystem>(std::move(renderer));
    engine::SceneRenderSystem* installed = system.get();
    engine.SetRenderer(std::move(system));
    return installed;
}
