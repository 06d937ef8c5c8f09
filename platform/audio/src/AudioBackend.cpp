/*
 * Keeps the pool of channel numbers that the concrete backends share, and chooses which backend a
 * run gets. OpenChannel reuses the lowest closed number before it grows the pool, and GrowChannels
 * then gives the subclass the same size, so a number that passes IsOpen also indexes the
 * subclass's own storage. Clip loads go through mLoader, which calls back into the subclass's
 * Decode.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

#include "SdlAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {

AudioBackend::AudioBackend()
    : mLoader([this](const std::string& path, const std::string& name) { return Decode(path, name); }) {}

AudioBackend::~AudioBackend() = default;

int AudioBackend::OpenChannel() {
    auto free = std::find(mOpen.begin(), mOpen.end(), false);
    int channel = int(free - mOpen.begin());
    if (free == mOpen.end()) {
        // An empty pool starts with 8 channels and then doubles: the ninth open channel makes it
        // 16.
        int count = std::max<int>(8, int(mOpen.size()) * 2);
        mOpen.resize(count, false);
        GrowChannels(count);
    }
    mOpen[channel] = true;
    return channel;
}

void AudioBackend::CloseChannel(int channel) {
    if (!IsOpen(channel)) return;
    // These calls come before the flag is cleared, because the backends ignore a channel that is
    // not open.
    Stop(channel);
    Play(channel, nullptr, false);  // lets go of the clip
    SetVolume(channel, 1.f);
    mOpen[channel] = false;
}

bool AudioBackend::IsOpen(int channel) const {
    return channel >= 0 && channel < int(mOpen.size()) && mOpen[channel];
}

std::shared_ptr<AudioClipRequest> AudioBackend::LoadClip(const std::string& path, std::string name) {
    return mLoader.Load(path, std::move(name));
}

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto sdl = SdlAudioBackend::Create(&error)) return sdl;
    Log::Warning("Audio: no audio device ({}); playing silently", error);
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
