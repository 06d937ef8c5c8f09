#pragma once
// The SDL mixer backend (SDL_mixer loaded with the device, SdlMixerLibrary.h): the device opened at 44.1 kHz,
// 16-bit stereo; clips decoded with Mix_LoadWAV on
// the loader thread (it converts to the device's format and touches no channel); one mixer channel per
// channel id, the mixer's channel count grown with the pool.
//
// In the browser, whose memory is the page's WebAssembly heap, a clip longer than 10 s (the music) is not
// decoded whole (a 35 s track would take 6 MiB, two of them at a track change) but streamed from its file
// through the mixer's music stream, decoded as it plays. The mixer has one such stream: a long clip that
// starts on one channel stops the one playing on another (the game plays one music track at a time).
//
// On SDL's disk driver (SDL_AUDIODRIVER=disk: the output written to SDL_DISKAUDIOFILE, a recording of the
// run) every clip that starts is written to the log file (debug level) with its moment in the recording,
// counted from the samples the mixer has put out, so a recording can be measured clip by clip.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

namespace mixer {
struct Library;
}

class SdlAudioBackend : public AudioBackend {
public:
    // Starts opening the audio device on a worker thread (main thread, once before Create), so the window
    // and the renderer are set up meanwhile. The driver is chosen first from what the machine has (a sound
    // server, a sound card; SDL_AUDIODRIVER when set): with nothing there no audio library is loaded, so
    // none prints to the terminal.
    static void BeginOpen();
    // The device BeginOpen opened (begun here when it was not), waiting for it; nullptr with the reason in
    // *error when there is none (no device, no driver).
    static std::unique_ptr<SdlAudioBackend> Create(std::string* error);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl"; }
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    float Volume(int channel) const override;
    bool IsPlaying(int channel) const override;
    bool IsPaused(int channel) const override;
    void Update(double gameDeltaSeconds) override;

protected:
    void GrowChannels(int count) override;
    std::shared_ptr<const AudioClip> Decode(const std::string& path, const std::string& name) override;

private:
    SdlAudioBackend() = default;
    // Stops the channel, and the music stream when the channel is playing through it.
    void Halt(int channel);
    bool Streams(int channel) const { return channel == mStreamChannel && mStreamChannel >= 0; }
    struct Channel {
        std::shared_ptr<const AudioClip> clip;  // kept while the mixer may read its chunk
        float volume = 1.f;
    };
    const mixer::Library* mMix = nullptr;  // SDL_mixer, loaded when the device was opened
    std::vector<Channel> mChannels;
    int mStreamChannel = -1;     // the channel whose clip plays through the music stream, or -1
    bool mStreamPaused = false;  // the music stream was paused by Pause (the mixer counts it as playing)
    int mFrequency = 0, mDeviceChannels = 0, mSampleBytes = 0;
    // Recording (disk driver) only: bytes the mixer has put out so far, counted on the audio thread.
    struct StartTrace;
    bool mRecording = false;
    std::atomic<int64_t> mBytesOut{0};
};

}  // namespace engine
