#include "SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SdlMixerLibrary.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The drivers worth asking for on this machine, in SDL's order of preference, judged from what is there
// without asking the audio libraries (ALSA prints a dozen lines on stderr when it finds no card): a sound
// server's socket, a playback device. Empty when there is nothing to open. Elsewhere SDL chooses.
std::string DriversToTry() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> drivers;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path run = runtime ? fs::path(runtime) : fs::path();
    if (std::getenv("PULSE_SERVER") || (runtime && fs::exists(run / "pulse" / "native", ec)))
        drivers.push_back("pulseaudio");
    if (runtime && fs::exists(run / "pipewire-0", ec)) drivers.push_back("pipewire");
    bool playback = false;
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        playback |= name.rfind("pcmC", 0) == 0 && name.back() == 'p';
    }
    if (playback) drivers.push_back("alsa");
    std::string list;
    for (const std::string& d : drivers) list += (list.empty() ? "" : ",") + d;
    return list;
#else
    return "*";
#endif
}

// The device being opened on a worker thread, from BeginOpen until Create takes it.
struct Opening {
    std::thread worker;
    bool begun = false;
    bool initialized = false;  // SDL's audio subsystem
    int status = -1;           // Mix_OpenAudio's
    std::string error;
    ~Opening() {
        if (worker.joinable()) worker.join();
    }
};

Opening& Pending() {
    static Opening opening;
    return opening;
}

// Clips longer than this (seconds) are streamed rather than decoded whole; negative: none are.
#if defined(__EMSCRIPTEN__)
constexpr double kStreamLongerThan = 10.0;
#else
constexpr double kStreamLongerThan = -1.0;
#endif

// A clip's decoded form: a chunk in memory, or music the mixer streams from its file.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

}  // namespace

// A clip's start in a recording, written once by the audio thread when the mixer first mixes it; owned by
// the mixer's effect list until the channel stops (OnDone).
struct SdlAudioBackend::StartTrace {
    SdlAudioBackend* backend;
    std::string name;
    bool logged = false;

    static void OnMix(int, void*, int, void* data) {
        auto* trace = static_cast<StartTrace*>(data);
        if (trace->logged) return;
        trace->logged = true;
        const SdlAudioBackend& b = *trace->backend;
        const double bytesPerSecond = double(b.mFrequency) * b.mDeviceChannels * b.mSampleBytes;
        Log::Debug("Audio: \"{}\" starts at {:.6f} s of the recording", trace->name,
                   bytesPerSecond > 0 ? double(b.mBytesOut.load()) / bytesPerSecond : 0.0);
    }
    static void OnDone(int, void* data) { delete static_cast<StartTrace*>(data); }
};

void SdlAudioBackend::BeginOpen() {
    Opening& o = Pending();
    if (o.begun) return;
    o.begun = true;
    o.initialized = false;
    o.status = -1;
    o.error.clear();
    // A driver the player names (SDL_AUDIODRIVER) is theirs to choose; otherwise only what can be there.
    if (!std::getenv("SDL_AUDIODRIVER")) {
        const std::string drivers = DriversToTry();
        if (drivers.empty()) {
            o.error = "no sound server or sound card found";
            return;
        }
        if (drivers != "*") SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    // SDL's subsystems are started on the main thread; only the device's opening (a sound server's
    // handshake, tens of milliseconds) runs beside the window's and the renderer's set-up.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        o.error = SDL_GetError();
        return;
    }
    o.initialized = true;
    auto open = [&o] {
        const mixer::Library* mix = mixer::Load(&o.error);
        if (!mix) return;
        o.status = mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
        if (o.status != 0) o.error = SDL_GetError();
    };
#if defined(__EMSCRIPTEN__)
    open();  // a page has no threads to spare, and its audio context opens at once
#else
    o.worker = std::thread(open);
#endif
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(std::string* error) {
    BeginOpen();
    Opening& o = Pending();
    if (o.worker.joinable()) o.worker.join();
    o.begun = false;  // the next Create opens anew
    if (o.status != 0) {
        if (error) *error = o.error;
        if (o.initialized) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->mMix = mixer::Load(nullptr);  // loaded by the opening
    Uint16 format = 0;
    backend->mMix->QuerySpec(&backend->mFrequency, &format, &backend->mDeviceChannels);
    backend->mSampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    backend->mMix->AllocateChannels(0);  // the pool allocates as channels are opened
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->mRecording = driver && std::string_view(driver) == "disk";
    if (backend->mRecording) {
        backend->mMix->SetPostMix(
            [](void* self, Uint8*, int bytes) { static_cast<SdlAudioBackend*>(self)->mBytesOut += bytes; },
            backend.get());
    }
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    ShutdownLoads();
    if (mRecording) mMix->SetPostMix(nullptr, nullptr);
    mMix->HaltChannel(-1);
    mMix->HaltMusic();
    mChannels.clear();  // frees the chunks nothing else holds, while the mixer is still open
    mMix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::GrowChannels(int count) {
    mMix->AllocateChannels(count);
    mChannels.resize(count);
    for (int i = 0; i < count; ++i) mMix->Volume(i, int(std::lround(mChannels[i].volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Halt(int channel) {
    mMix->HaltChannel(channel);
    if (!Streams(channel)) return;
    mMix->HaltMusic();
    mStreamChannel = -1;
    mStreamPaused = false;
}

void SdlAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!IsOpen(channel)) return;
    Halt(channel);
    Channel& c = mChannels[channel];
    c.clip = std::move(clip);
    if (!c.clip || c.clip->IsEmpty()) return;
    const auto* sound = static_cast<const Sound*>(c.clip->BackendData());
    if (sound->music) {
        if (mStreamChannel >= 0) Halt(mStreamChannel);  // one stream at a time
        mMix->VolumeMusic(int(std::lround(c.volume * MIX_MAX_VOLUME)));
        if (mMix->PlayMusic(sound->music, loop ? -1 : 1) < 0) {
            Log::Warning("Audio: cannot play \"{}\": {}", c.clip->Name(), SDL_GetError());
            return;
        }
        mStreamChannel = channel;
        return;
    }
    if (mMix->PlayChannel(channel, sound->chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play \"{}\": {}", c.clip->Name(), SDL_GetError());
    } else if (mRecording) {
        // The mixer's first pass over the new chunk knows where it lands: the bytes put out before it.
        auto* trace = new StartTrace{this, c.clip->Name()};
        if (!mMix->RegisterEffect(channel, &StartTrace::OnMix, &StartTrace::OnDone, trace)) delete trace;
    }
}

void SdlAudioBackend::Stop(int channel) {
    if (IsOpen(channel)) Halt(channel);
}

void SdlAudioBackend::Pause(int channel) {
    if (!IsPlaying(channel)) return;
    if (Streams(channel)) {
        mMix->PauseMusic();
        mStreamPaused = true;
    } else {
        mMix->Pause(channel);
    }
}

void SdlAudioBackend::Resume(int channel) {
    if (!IsPaused(channel)) return;
    if (Streams(channel)) {
        mMix->ResumeMusic();
        mStreamPaused = false;
    } else {
        mMix->Resume(channel);
    }
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
    if (!IsOpen(channel)) return;
    mChannels[channel].volume = std::clamp(volume, 0.f, 1.f);
    const int mixerVolume = int(std::lround(mChannels[channel].volume * MIX_MAX_VOLUME));
    mMix->Volume(channel, mixerVolume);
    if (Streams(channel)) mMix->VolumeMusic(mixerVolume);
}

float SdlAudioBackend::Volume(int channel) const {
    return IsOpen(channel) ? mChannels[channel].volume : 0.f;
}

// The mixer counts a paused channel as playing; the engine does not.
bool SdlAudioBackend::IsPlaying(int channel) const {
    if (!IsOpen(channel)) return false;
    if (Streams(channel)) return mMix->PlayingMusic() && !mStreamPaused;
    return mMix->Playing(channel) && !mMix->Paused(channel);
}

bool SdlAudioBackend::IsPaused(int channel) const {
    if (!IsOpen(channel)) return false;
    if (Streams(channel)) return mMix->PlayingMusic() && mStreamPaused;
    return mMix->Playing(channel) && mMix->Paused(channel);
}

// The device plays on its own clock; nothing to advance.
void SdlAudioBackend::Update(double) {}

std::shared_ptr<const AudioClip> SdlAudioBackend::Decode(const std::string& path, const std::string& name) {
    const mixer::Library* mix = mMix;
    auto release = [mix](void* p) {
        auto* sound = static_cast<Sound*>(p);
        if (sound->chunk) mix->FreeChunk(sound->chunk);
        if (sound->music) mix->FreeMusic(sound->music);  // stops it first when it plays
        delete sound;
    };
    if (kStreamLongerThan >= 0) {
        if (Mix_Music* music = mMix->LoadMUS(path.c_str())) {
            const double length = mMix->MusicDuration(music);
            if (length > kStreamLongerThan)
                return std::make_shared<const AudioClip>(
                    name, length, std::shared_ptr<void>(new Sound{nullptr, music}, release));
            mMix->FreeMusic(music);
        }
    }
    Mix_Chunk* chunk = mMix->LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("Audio: cannot load clip \"{}\" from {}: {}", name, path, SDL_GetError());
        return nullptr;
    }
    const int frameBytes = mSampleBytes * mDeviceChannels;
    const double length = frameBytes > 0 ? double(chunk->alen / frameBytes) / mFrequency : 0.0;
    return std::make_shared<const AudioClip>(name, length,
                                             std::shared_ptr<void>(new Sound{chunk, nullptr}, release));
}

}  // namespace engine
