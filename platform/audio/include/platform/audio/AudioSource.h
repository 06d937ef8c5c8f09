#pragma once
// AudioSource: a component that plays one clip at a time on a channel of its own. An object may carry any
// number of them; each holds one channel of the installed backend (AudioDevices.h) from its Awake (or its
// first use) until it is destroyed, so the channel pool grows with the number of sources alive.
//
//   auto source = go->AddComponent<engine::AudioSource>();
//   source->SetClip(clip);          // from AudioClips::LoadAsync
//   source->SetVolume(0.75f);
//   source->Play();
//
// States (those of the backend's channel, AudioBackend.h):
//   Play()     plays the clip from its start, also when it was paused or playing; without a clip, or with
//              an empty one, it plays nothing and reads as stopped
//   the clip's end stops it, unless loop is on
//   Pause()    from playing only; isPlaying() is false while paused, isPaused() true
//   UnPause()  from paused only: plays on from where it paused
//   Stop()     from any state
// SetClip to another clip stops the playback first; disabling the source or deactivating its object stops
// it too. The volume (0 silent .. 1 as recorded) applies at once, also while playing.
//
// Copies made by Instantiate carry the clip, volume, loop and playOnStart, and open a channel of their own.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Play again from the start each time the clip ends.
    bool loop = false;
    // Play the clip in the source's Start (its first frame).
    bool playOnStart = false;

    const std::shared_ptr<const AudioClip>& clip() const { return mClip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // The clip's name (its file name under "Sounds/" or "Music/", without extension); "" without a clip.
    std::string clipName() const { return mClip ? mClip->Name() : std::string(); }

    float volume() const { return mVolume; }
    // Limited to 0..1.
    void SetVolume(float volume);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;

    // The backend channel, or -1 while the source holds none.
    int channel() const { return mChannel; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The channel on the installed backend, opened (again, after a new Install) when needed; -1 when the
    // engine is gone.
    int Channel();
    int OpenChannelIfValid() const;
    void CloseChannel();

    std::shared_ptr<const AudioClip> mClip;
    float mVolume = 1.f;
    int mChannel = -1;
    uint64_t mGeneration = 0;  // of the backend the channel was opened on
};

}  // namespace engine
