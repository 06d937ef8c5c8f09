/*
 * Plays clips through SDL_mixer, using each pool channel id directly as the mixer's channel
 * number. The mixer holds the playing and paused state; this class adds the exact volume and a
 * shared hold on each channel's clip. Decode() runs on the loader thread and yields chunks already
 * converted to the device's format, which Create() must therefore have queried first.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the first step, since no backend exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    // Reads back the format the mixer really runs at, because Decode() derives clip lengths from
    // it.
    Mix_QuerySpec(&backend->mFrequency, &format, &backend->mDeviceChannels);
    backend->mSampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(0);  // the pool allocates as channels are opened
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    ShutdownLoads();
    // -1 halts every channel, so none is still reading a chunk when the clips are dropped.
    Mix_HaltChannel(-1);
    mChannels.clear();  // frees the chunks nothing else holds, while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::GrowChannels(int count) {
    Mix_AllocateChannels(count);
    mChannels.resize(count);
    for (int i = 0; i < count; ++i) Mix_Volume(i, int(std::lround(mChannels[i].volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!IsOpen(channel)) return;
    // Halting comes before the clip is replaced: the assignment may free the old chunk, which the
    // mixer must no longer be reading. It also leaves the channel stopped when the new clip is
    // null or empty.
    Mix_HaltChannel(channel);
    Channel& c = mChannels[channel];
    c.clip = std::move(clip);
    if (!c.clip || c.clip->IsEmpty()) return;
    auto* chunk = static_cast<Mix_Chunk*>(c.clip->BackendData());
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play \"{}\": {}", c.clip->Name(), Mix_GetError());
    }
}

void SdlAudioBackend::Stop(int channel) {
    if (IsOpen(channel)) Mix_HaltChannel(channel);
}

void SdlAudioBackend::Pause(int channel) {
    if (IsPlaying(channel)) Mix_Pause(channel);
}

void SdlAudioBackend::Resume(int channel) {
    if (IsPaused(channel)) Mix_Resume(channel);
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
    if (!IsOpen(channel)) return;
    // The clamped float is kept, so Volume() is free of the mixer's rounding to 128 steps: 0.3
    // becomes 38 there but still reads back as 0.3.
    mChannels[channel].volume = std::clamp(volume, 0.f, 1.f);
    Mix_Volume(channel, int(std::lround(mChannels[channel].volume * MIX_MAX_VOLUME)));
}

float SdlAudioBackend::Volume(int channel) const { return IsOpen(channel) ? mChannels[channel].volume : 0.f; }

// The mixer counts a paused channel as playing; the engine does not.
bool SdlAudioBackend::IsPlaying(int channel) const {
    return IsOpen(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
}

bool SdlAudioBackend::IsPaused(int channel) const {
    return IsOpen(channel) && Mix_Playing(channel) && Mix_Paused(channel);
}

// The device plays on its own clock; nothing to advance.
void SdlAudioBackend::Update(double) {}

std::shared_ptr<const AudioClip> SdlAudioBackend::Decode(const std::string& path, const std::string& name) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("Audio: cannot load clip \"{}\" from {}: {}", name, path, Mix_GetError());
        return nullptr;
    }
    // A frame is one sample for each output channel. With 16-bit stereo at 44100 Hz it takes 4
    // bytes, so 352800 bytes are 88200 frames, or 2 seconds.
    const int frameBytes = mSampleBytes * mDeviceChannels;
    const double length = frameBytes > 0 ? double(chunk->alen / frameBytes) / mFrequency : 0.0;
    // The deleter runs when the last holder lets go, on whichever thread that is.
    std::shared_ptr<void> data(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return std::make_shared<const AudioClip>(name, length, std::move(data));
}

}  // namespace engine
