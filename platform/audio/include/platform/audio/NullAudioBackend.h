#pragma once
// The backend of headless runs and tests: no device, no sound, but every channel keeps the state a real
// one would have on the game clock: a clip of 1.5 s played once reads as playing through 1.5 s of
// Update() time and stopped after it. Clips are decoded for real (WAV files), so lengths are the files', and
// their samples are let go at once: nothing here mixes them.

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    NullAudioBackend();
    ~NullAudioBackend() override;

    std::string_view Name() const override { return "null"; }
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    float Volume(int channel) const override;
    bool IsPlaying(int channel) const override;
    bool IsPaused(int channel) const override;
    void Update(double gameDeltaSeconds) override;

    // Seconds played into the current clip (0 when stopped); wraps round for looping channels.
    double Position(int channel) const;
    // The clip the channel last played, or null.
    const AudioClip* ChannelClip(int channel) const;

protected:
    void GrowChannels(int count) override;
    std::shared_ptr<const AudioClip> Decode(const std::string& path, const std::string& name) override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.f;
        double position = 0;  // seconds
        State state = State::Stopped;
    };
    Channel* Find(int channel);
    const Channel* Find(int channel) const;

    std::vector<Channel> mChannels;
};

}  // namespace engine
