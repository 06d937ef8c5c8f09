/*
 * Imitates playback by counting time instead of producing sound. Play sets a channel's state and
 * position, Update moves playing channels on, and the queries read the result. Access by number
 * goes through Find, so calls on a closed or unknown channel change nothing and read as 0, false
 * or null. Decode may run on the loader's worker thread; it touches no channel state, which
 * therefore needs no lock.
 */
#include "platform/audio/NullAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

NullAudioBackend::NullAudioBackend() = default;

NullAudioBackend::~NullAudioBackend() {
    // Done here and not left to the base class, because the loader calls the virtual Decode, which
    // needs this object still whole.
    ShutdownLoads();
}

// The pointer is good only until the pool next grows, since resizing the vector can move its
// channels.
NullAudioBackend::Channel* NullAudioBackend::Find(int channel) {
    return IsOpen(channel) ? &mChannels[channel] : nullptr;
}

const NullAudioBackend::Channel* NullAudioBackend::Find(int channel) const {
    return IsOpen(channel) ? &mChannels[channel] : nullptr;
}

void NullAudioBackend::GrowChannels(int count) {
    mChannels.resize(count);
}

void NullAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
    Channel* c = Find(channel);
    if (!c) return;
    c->clip = std::move(clip);
    c->loop = loop;
    c->position = 0;
    // A clip without length never starts. Update relies on this: a playing channel has a clip to
    // ask for its length, and that length is never 0 as the divisor in fmod.
    c->state = c->clip && !c->clip->IsEmpty() && c->clip->Length() > 0 ? State::Playing : State::Stopped;
}

void NullAudioBackend::Stop(int channel) {
    if (Channel* c = Find(channel)) {
        c->state = State::Stopped;
        c->position = 0;
    }
}

void NullAudioBackend::Pause(int channel) {
    Channel* c = Find(channel);
    // Pausing keeps the position, so Resume goes on from there; a stopped channel cannot become
    // paused.
    if (c && c->state == State::Playing) c->state = State::Paused;
}

void NullAudioBackend::Resume(int channel) {
    Channel* c = Find(channel);
    if (c && c->state == State::Paused) c->state = State::Playing;
}

void NullAudioBackend::SetVolume(int channel, float volume) {
    if (Channel* c = Find(channel)) c->volume = std::clamp(volume, 0.f, 1.f);
}

float NullAudioBackend::Volume(int channel) const {
    const Channel* c = Find(channel);
    return c ? c->volume : 0.f;
}

bool NullAudioBackend::IsPlaying(int channel) const {
    const Channel* c = Find(channel);
    return c && c->state == State::Playing;
}

bool NullAudioBackend::IsPaused(int channel) const {
    const Channel* c = Find(channel);
    return c && c->state == State::Paused;
}

double NullAudioBackend::Position(int channel) const {
    const Channel* c = Find(channel);
    return c && c->state != State::Stopped ? c->position : 0.0;
}

const AudioClip* NullAudioBackend::ChannelClip(int channel) const {
    const Channel* c = Find(channel);
    // The clip stays after Stop or its natural end, until another Play replaces it or passes null.
    return c ? c->clip.get() : nullptr;
}

void NullAudioBackend::Update(double gameDeltaSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(gameDeltaSeconds > 0)) return;
    for (Channel& c : mChannels) {
        if (c.state != State::Playing) continue;
        c.position += gameDeltaSeconds;
        const double length = c.clip->Length();
        // Reaching the length exactly counts as the end.
        if (c.position < length) continue;
        if (c.loop) {
            // Keeps the overshoot, also for steps longer than the clip: with a length of 1.5 s, a
            // position of 4.0 becomes 1.0.
            c.position = std::fmod(c.position, length);
        } else {
            c.state = State::Stopped;
            c.position = 0;
        }
    }
}

std::shared_ptr<const AudioClip> NullAudioBackend::Decode(const std::string& path, const std::string& name) {
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &data, &bytes)) {
        Log::Warning("Audio: cannot load clip \"{}\" from {}: {}", name, path, SDL_GetError());
        // The loader puts an empty clip in place of null, so the request still completes.
        return nullptr;
    }
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    // Bytes to whole frames to seconds: 264600 bytes of 16-bit stereo at 44100 Hz are 66150 frames
    // of 4 bytes, or 1.5 s. The integer division drops an incomplete last frame.
    const double length =
        frameBytes > 0 && wavFormat.freq > 0 ? double(bytes / frameBytes) / wavFormat.freq : 0.0;
    // Nothing is ever mixed here: the samples go once the file has proved sound and told its length, and the
    // clip keeps a mark in their place (a headless run need not hold every sound it played).
    SDL_FreeWAV(data);
    // Only its address is used. Being static it outlasts the clips that point to it, and the
    // deleter is empty because there is nothing to free.
    static char decoded;
    return std::make_shared<const AudioClip>(name, length, std::shared_ptr<void>(&decoded, [](void*) {}));
}

}  // namespace engine
