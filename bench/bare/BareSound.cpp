// The floor of a tap's sound: a bare SDL2 + SDL_mixer program that opens the game's window (BareGlWindow.h),
// shows one cleared frame, opens the audio device as the game does (44.1 kHz, 16-bit, stereo, a buffer of
// 1024 frames) and plays a short WAV at once on every key press or mouse click, waiting for events with
// nothing else to do. The tap-to-sound benchmark (scripts/bench.sh) clicks into it and into the game alike.
//
// Usage: bare_sound WAV. Runs until its window is closed or it is sent SIGTERM; prints one line on stderr
// once it is ready for clicks:
//   ready

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "bench/bare/BareGlWindow.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_sound WAV\n");
        return 2;
    }
    const bare::GlWindow opened = bare::OpenGlWindow("bare_sound", 540, 960, false);
    if (!opened.context) return 2;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(opened.window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(opened.window);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "bare_sound: %s\n", SDL_GetError());
        return 2;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(argv[1]);
    if (!chunk) {
        std::fprintf(stderr, "bare_sound: %s: %s\n", argv[1], Mix_GetError());
        return 2;
    }
    std::fprintf(stderr, "ready\n");
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        const bool key = event.type == SDL_KEYDOWN && !event.key.repeat;
        if (key || event.type == SDL_MOUSEBUTTONDOWN) Mix_PlayChannel(-1, chunk, 0);
    }
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(opened.window);
    SDL_Quit();
    return 0;
}
