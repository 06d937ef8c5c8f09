#pragma once
// The running engine's sound output and vibrator, and how they plug into the frame.
//
// The app installs them once at start-up (InstallForRun); tests install the headless pair, or backends of
// their own with Install. Installing sets up, on the current engine:
//   - the frame hooks (the engine's AudioSystem): at the start of each frame the clip loads whose decoding
//     has finished complete; in the frame's audio step the backend's channels advance by the frame's game
//     time and the haptics' patterns by its real time;
//   - the asynchronous loader of AudioClip assets by resource path (AudioClips.h).
// Both live as long as the engine, or until the next Install replaces them (sources then reopen their
// channels on the new backend). Main thread only.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/services/Haptics.h"

namespace engine {

class AudioDevices {
public:
    static void Install(std::unique_ptr<AudioBackend> backend, std::unique_ptr<Haptics> haptics);
    // The pair for this run. Headless: the null backend, which awaits its decodes so that every load
    // completes exactly at the start of the next frame whatever the machine's speed, and the recording
    // haptics. Otherwise the SDL mixer (the null backend, after one log line, when there is no audio device)
    // and the SDL haptics.
    static void InstallForRun(bool headless);
    // Starts opening the audio device off the main thread (nothing when headless), so that the window and
    // the renderer are made while it opens; InstallForRun then takes it. Optional, main thread, early.
    static void PrepareForRun(bool headless);
    static bool IsInstalled();
    // An engine exists (also while it is being torn down): there is something to play or vibrate with.
    static bool HasEngine();

    // The installed backend and haptics. On an engine where nothing was installed the headless pair is
    // installed first, with one warning line, so sounds and vibrations are kept track of and nothing breaks.
    static AudioBackend& backend();
    static Haptics& haptics();

    // Changes with every Install: a channel opened under an earlier generation is not valid any more.
    static uint64_t generation();
};

}  // namespace engine
