#pragma once
// The offscreen window with its OpenGL 3.3 context that a GL test suite draws into: one per suite, as
// making a context is slow. Null, with the reason in `error`, when no context can be had (a test then fails:
// CI has Mesa).

#include "platform/window/Window.h"

#include <memory>
#include <string>

inline std::unique_ptr<engine::Window> CreateTestWindow(int width, int height, std::string* error) {
    engine::WindowDesc desc;
    desc.offscreen = true;
    desc.width = width;
    desc.height = height;
    desc.resizable = false;
    return engine::Window::Create(desc, error);
}
