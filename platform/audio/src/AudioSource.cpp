/*
 * Maps a component's calls onto a backend channel that it opens when first needed. Awake and Play
 * go through Channel, which may open one; the other calls use OpenChannelIfValid and do nothing,
 * or read false, without a current channel. The clip and volume are kept in the source itself, so
 * they survive a change of backend, while the playback does not.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevices.h"

namespace engine {

// The channel is deliberately not copied: two sources sharing one would stop each other's clips,
// and the first to close it would take it from the other.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      loop(other.loop),
      playOnStart(other.playOnStart),
      mClip(other.mClip),
      mVolume(other.mVolume) {}

AudioSource::~AudioSource() {
    CloseChannel();
}

void AudioSource::Awake() {
    Channel();
}

void AudioSource::Start() {
    if (playOnStart) Play();
}

void AudioSource::OnDisable() {
    // Stops playback but keeps the channel for the next Play.
    Stop();
}

void AudioSource::OnDestroy() {
    CloseChannel();
}

int AudioSource::OpenChannelIfValid() const {
    // The number alone is not enough, as a newer backend may have given the same number to another
    // source.
    if (mChannel >= 0 && mGeneration == AudioDevices::generation()) return mChannel;
    return -1;
}

int AudioSource::Channel() {
    if (!AudioDevices::HasEngine()) return -1;
    if (int c = OpenChannelIfValid(); c >= 0) return c;
    AudioBackend& backend = AudioDevices::backend();  // may install the headless pair, a new generation
    mChannel = backend.OpenChannel();
    mGeneration = AudioDevices::generation();
    // A fresh channel knows nothing of a volume set earlier, so it is passed on here.
    backend.SetVolume(mChannel, mVolume);
    return mChannel;
}

// Runs from both OnDestroy and the destructor; the second call finds -1 and does nothing. Asking
// IsInstalled first keeps backend() from installing a headless pair merely to close a channel.
void AudioSource::CloseChannel() {
    // A channel of an earlier backend went with it.
    if (AudioDevices::HasEngine() && AudioDevices::IsInstalled() && OpenChannelIfValid() >= 0)
        AudioDevices::backend().CloseChannel(mChannel);
    mChannel = -1;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves its playback running.
    if (clip == mClip) return;
    // Stops the channel and makes it let go of the old clip, so that nothing holds a clip set aside.
    if (int c = OpenChannelIfValid(); c >= 0 && AudioDevices::HasEngine())
        AudioDevices::backend().Play(c, nullptr, false);
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.f, 1.f);
    if (int c = OpenChannelIfValid(); c >= 0) AudioDevices::backend().SetVolume(c, mVolume);
}

void AudioSource::Play() {
    // The loop flag is handed over only here, so changing it during playback takes effect at the
    // next Play.
    if (int c = Channel(); c >= 0) AudioDevices::backend().Play(c, mClip, loop);
}

void AudioSource::Stop() {
    if (int c = OpenChannelIfValid(); c >= 0 && AudioDevices::HasEngine()) AudioDevices::backend().Stop(c);
}

void AudioSource::Pause() {
    if (int c = OpenChannelIfValid(); c >= 0) AudioDevices::backend().Pause(c);
}

void AudioSource::UnPause() {
    if (int c = OpenChannelIfValid(); c >= 0) AudioDevices::backend().Resume(c);
}

bool AudioSource::isPlaying() const {
    const int c = OpenChannelIfValid();
    return c >= 0 && AudioDevices::HasEngine() && AudioDevices::backend().IsPlaying(c);
}

bool AudioSource::isPaused() const {
    const int c = OpenChannelIfValid();
    return c >= 0 && AudioDevices::HasEngine() && AudioDevices::backend().IsPaused(c);
}

}  // namespace engine
