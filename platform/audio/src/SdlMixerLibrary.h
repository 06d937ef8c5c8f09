#pragma once
// SDL_mixer, loaded when the audio device is opened rather than with the program. On a desktop it is a shared
// library with a dozen codec libraries behind it (FluidSynth, FLAC, Opus, Vorbis, ...) that take milliseconds
// of every start to map and set up, and a run without a sound device never needs it. Where the mixer is
// linked into the program (BRITTLE_MIXER_LINKED: a static build), the table points at the linked functions.
//
// Internal to the SDL audio backend.

#include <SDL_mixer.h>

#include <string>

namespace engine::mixer {

struct Library {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Paused) Paused;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_SetPostMix) SetPostMix;
    decltype(&::Mix_RegisterEffect) RegisterEffect;
    // The music stream, which decodes as it plays (long clips in the browser, SdlAudioBackend.cpp).
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_MusicDuration) MusicDuration;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_PauseMusic) PauseMusic;
    decltype(&::Mix_ResumeMusic) ResumeMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
};

// The mixer, loaded on the first call (any thread; later calls return the same); null with the reason when
// it cannot be loaded. It stays loaded to the end of the process.
const Library* Load(std::string* error);

}  // namespace engine::mixer
