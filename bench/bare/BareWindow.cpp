// The floor of a start-up: a bare SDL2 + OpenGL program that opens the window the game opens (same size,
// same context attributes, same hints that matter for the window) and shows one cleared frame. The start-up
// benchmark (scripts/bench.sh) puts the game's "first frame presented" beside this program's.
// With --draw the frame also shows a textured quad over it, blended, with the smallest program that does
// (a shader compiled and, on a first start, the driver's code for drawing with it made): the floor of any
// first frame that draws a picture, as the game's cover and its hammer are.
//
// Usage: bare_window [--offscreen] [--draw]. Prints one line on stderr after the swap:
//   first frame presented at <seconds since the epoch, microseconds>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bench/bare/BareGlWindow.h"

namespace {

// A quad over the middle of the screen, a 2 x 2 texture on it, blended over the cleared frame.
bool DrawTexturedQuad() {
    const char* vertex =
        "#version 330 core\n"
        "layout(location = 0) in vec2 a_position;\n"
        "out vec2 v_uv;\n"
        "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position * 0.5, 0.0, 1.0); }\n";
    const char* fragment =
        "#version 330 core\n"
        "in vec2 v_uv;\n"
        "uniform sampler2D u_texture;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = texture(u_texture, v_uv); }\n";
    const GLuint program = bare::LinkProgram("bare_window", vertex, fragment);
    if (!program) return false;
    const uint8_t pixels[16] = {255, 255, 255, 255, 200, 60, 60, 255, 60, 200, 60, 200, 60, 60, 200, 128};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool offscreen = false, draw = false;
    for (int i = 1; i < argc; ++i) {
        offscreen |= std::strcmp(argv[i], "--offscreen") == 0;
        draw |= std::strcmp(argv[i], "--draw") == 0;
    }
    const bare::GlWindow opened = bare::OpenGlWindow("bare_window", 540, 960, offscreen);
    if (!opened.context) return 2;
    SDL_Window* window = opened.window;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw && !DrawTexturedQuad()) return 2;
    SDL_GL_SwapWindow(window);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "first frame presented at %.6f\n", std::chrono::duration<double>(now).count());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
