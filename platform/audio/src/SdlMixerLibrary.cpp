/*
 * Provides the table of SDL_mixer functions that the audio backend calls through. One of two Load
 * functions is compiled: the linked build fills a constant table with function addresses, while
 * the other opens the shared library at run time and looks each function up by name. In the second
 * case Load runs LoadNow once, LoadNow calls Bind per function, and the result, good or bad, is
 * kept for later calls.
 */
#include "SdlMixerLibrary.h"

#include <mutex>

#if !defined(BRITTLE_MIXER_LINKED)
#include <dlfcn.h>
#endif

namespace engine::mixer {

#if defined(BRITTLE_MIXER_LINKED)

// The initializer is positional, so its order must match the fields of Library. The error argument
// is unused because this path cannot fail.
const Library* Load(std::string*) {
    static const Library library{
        &Mix_OpenAudio,   &Mix_CloseAudio,  &Mix_QuerySpec,     &Mix_AllocateChannels, &Mix_Volume,
        &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Pause,         &Mix_Resume,           &Mix_Playing,
        &Mix_Paused,      &Mix_LoadWAV,     &Mix_FreeChunk,     &Mix_SetPostMix,       &Mix_RegisterEffect,
        &Mix_LoadMUS,     &Mix_FreeMusic,   &Mix_MusicDuration, &Mix_PlayMusic,        &Mix_HaltMusic,
        &Mix_VolumeMusic, &Mix_PauseMusic,  &Mix_ResumeMusic,   &Mix_PlayingMusic};
    return &library;
}

#else

namespace {

// Outcome of the one load attempt. The error text is kept so that later callers get the same
// reason without another try.
struct Loaded {
    Library library{};
    bool ok = false;
    std::string error;
};

// F is deduced from the table field, so the untyped address from dlsym takes the signature
// declared in SDL_mixer.h. The first missing name stays in error; later misses leave it alone.
template <class F>
bool Bind(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string("the SDL_mixer library has no ") + name;
    return out != nullptr;
}

Loaded LoadNow() {
    Loaded l;
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, and building a string from null is undefined, hence the
        // fallback text.
        const char* reason = dlerror();
        l.error = std::string("cannot load SDL_mixer: ") + (reason ? reason : "not found");
        return l;
    }
    Library& m = l.library;
    bool ok = Bind(handle, "Mix_OpenAudio", m.OpenAudio, l.error);
    // The non-short-circuit &= lets the remaining lookups run after a miss. One miss still leaves
    // ok false, so a partly filled table is not handed out.
    ok &= Bind(handle, "Mix_CloseAudio", m.CloseAudio, l.error);
    ok &= Bind(handle, "Mix_QuerySpec", m.QuerySpec, l.error);
    ok &= Bind(handle, "Mix_AllocateChannels", m.AllocateChannels, l.error);
    ok &= Bind(handle, "Mix_Volume", m.Volume, l.error);
    ok &= Bind(handle, "Mix_PlayChannel", m.PlayChannel, l.error);
    ok &= Bind(handle, "Mix_HaltChannel", m.HaltChannel, l.error);
    ok &= Bind(handle, "Mix_Pause", m.Pause, l.error);
    ok &= Bind(handle, "Mix_Resume", m.Resume, l.error);
    ok &= Bind(handle, "Mix_Playing", m.Playing, l.error);
    ok &= Bind(handle, "Mix_Paused", m.Paused, l.error);
    ok &= Bind(handle, "Mix_LoadWAV", m.LoadWAV, l.error);
    ok &= Bind(handle, "Mix_FreeChunk", m.FreeChunk, l.error);
    ok &= Bind(handle, "Mix_SetPostMix", m.SetPostMix, l.error);
    ok &= Bind(handle, "Mix_RegisterEffect", m.RegisterEffect, l.error);
    ok &= Bind(handle, "Mix_LoadMUS", m.LoadMUS, l.error);
    ok &= Bind(handle, "Mix_FreeMusic", m.FreeMusic, l.error);
    ok &= Bind(handle, "Mix_MusicDuration", m.MusicDuration, l.error);
    ok &= Bind(handle, "Mix_PlayMusic", m.PlayMusic, l.error);
    ok &= Bind(handle, "Mix_HaltMusic", m.HaltMusic, l.error);
    ok &= Bind(handle, "Mix_VolumeMusic", m.VolumeMusic, l.error);
    ok &= Bind(handle, "Mix_PauseMusic", m.PauseMusic, l.error);
    ok &= Bind(handle, "Mix_ResumeMusic", m.ResumeMusic, l.error);
    ok &= Bind(handle, "Mix_PlayingMusic", m.PlayingMusic, l.error);
    l.ok = ok;
    return l;
}

}  // namespace

const Library* Load(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads arriving during the first load wait here until it finishes. The result sits in a
    // static, so the returned pointer stays valid for later calls.
    std::call_once(once, [] { loaded = LoadNow(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

#endif

}  // namespace engine::mixer
