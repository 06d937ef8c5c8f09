#pragma once
// The sound output the engine plays through: a pool of channels, one per audio source, each playing one
// clip at a time, and the asynchronous loading of clips. Two backends: the SDL mixer on a machine with
// an audio device, and a null backend (headless runs, tests, machines without sound) that plays nothing
// but keeps every channel's state on the game clock exactly as a real one would.
//
// Channel states, the same in both backends:
//   Play(clip)  -> playing (from the start, also when it was paused or playing); an empty clip plays nothing
//   end of clip -> stopped, unless looping (a looping channel never ends)
//   Pause()     -> paused, only from playing; IsPlaying() is false while paused
//   Resume()    -> playing again from where it paused
//   Stop()      -> stopped, from any state
// Operations on a channel id that is not open do nothing and read as stopped.
//
// Main thread only, except the decoding inside LoadClip, which the backend runs on its loader thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLoader.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend();

    virtual std::string_view Name() const = 0;  // "sdl" or "null"

    // A channel for one audio source: the lowest free id; the pool doubles when every channel is taken.
    // A new channel is stopped, volume 1.
    int OpenChannel();
    // Stops the channel, lets go of its clip and returns it to the pool for the next OpenChannel.
    void CloseChannel(int channel);
    bool IsOpen(int channel) const;
    // Channels in the pool, open or free.
    int ChannelCount() const { return int(mOpen.size()); }

    virtual void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    // Volume 0 (silent) to 1 (the clip as recorded); clamped; applies at once, also while playing.
    virtual void SetVolume(int channel, float volume) = 0;
    virtual float Volume(int channel) const = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual bool IsPaused(int channel) const = 0;

    // Called once per frame with the frame's game time (seconds). The null backend advances its channels
    // by it; paused channels do not advance.
    virtual void Update(double gameDeltaSeconds) = 0;

    // Starts loading the clip at path (a file); see AudioClipLoader for when it completes.
    std::shared_ptr<AudioClipRequest> LoadClip(const std::string& path, std::string name = {});
    // Called once per frame at its start: completes finished loads.
    void PollLoads() { mLoader.Poll(); }
    AudioClipLoader& Loader() { return mLoader; }

protected:
    AudioBackend();
    // The pool grew to count channels (ids 0 .. count-1); the new ones must be stopped, volume 1.
    virtual void GrowChannels(int count) = 0;
    // Runs on the loader thread: decode path, or return nullptr after one log line when it cannot.
    virtual std::shared_ptr<const AudioClip> Decode(const std::string& path, const std::string& name) = 0;
    // Derived destructors call this first, so no decode runs while they tear their device down.
    void ShutdownLoads() { mLoader.Shutdown(); }

private:
    AudioClipLoader mLoader;
    std::vector<bool> mOpen;
};

// The backend for this run: the null backend when headless; otherwise the SDL mixer, or, when no audio
// device can be opened, the null backend after one log line saying why.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace engine
