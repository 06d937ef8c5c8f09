#pragma once
// The window the bare reference programs open (BareWindow.cpp, BareFrame.cpp): the game's window with
// nothing of the engine, by SDL2 alone: the same size, the same OpenGL 3.3 core context attributes (double
// buffered, 8-bit colour and alpha, 24-bit depth), the same hints that matter for the window, hidden on SDL's
// offscreen video driver when asked; no vertical sync, so a frame costs what it costs.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <utility>

namespace bare {

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The window with its context current; none, after one line "<program>: <why>" on stderr, when SDL cannot
// give it.
inline GlWindow OpenGlWindow(const char* program, int width, int height, bool offscreen) {
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return {};
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    GlWindow out;
    out.window =
        SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    out.context = out.window ? SDL_GL_CreateContext(out.window) : nullptr;
    if (!out.context) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return {};
    }
    SDL_GL_SetSwapInterval(0);
    return out;
}

// The two sources compiled and linked into a program; 0, after one line "<program>: <why>" on stderr, when
// it does not link.
inline GLuint LinkProgram(const char* program, const char* vertex, const char* fragment) {
    const GLuint id = glCreateProgram();
    for (const auto& [stage, source] :
         {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, std::pair{GLenum(GL_FRAGMENT_SHADER), fragment}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(id, shader);
    }
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "%s: the shader does not link\n", program);
        return 0;
    }
    return id;
}

}  // namespace bare
