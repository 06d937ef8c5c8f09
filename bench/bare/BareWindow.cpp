// The floor of a start-up: a bare SDL2 + OpenGL program that opens the window the game opens (same size,
// same context attributes, same hints that matter for the window) and shows one cleared frame. The start-up
// benchmark (scripts/bench.sh) puts the game's "first frame presented" beside this program's.
//
// Usage: bare_window [--offscreen]. Prints one line on stderr after the swap:
//   first frame presented at <seconds since the epoch, microseconds>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/bare/BareGlWindow.h"

int main(int argc, char** argv) {
    bool offscreen = false;
    for (int i = 1; i < argc; ++i) offscreen |= std::strcmp(argv[i], "--offscreen") == 0;
    const bare::GlWindow opened = bare::OpenGlWindow("bare_window", 540, 960, offscreen);
    if (!opened.context) return 2;
    SDL_Window* window = opened.window;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
