/*
 * Ties one audio backend and one haptics device to the engine as its audio system, and connects
 * clip loading to the resource cache. Install replaces the pair and raises the generation, by
 * which holders of channel numbers notice the change. The accessors install a headless pair when
 * they find none, so code that must not cause this asks IsInstalled first. Each frame's BeginFrame
 * completes finished clip loads, and Update advances both devices.
 */
#include "platform/audio/AudioDevices.h"

#include <filesystem>

#include "SdlAudioBackend.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/RecordingHaptics.h"

namespace engine {

namespace {

// Counts installs, starting at 1 for the first. A channel number is meaningful only together with
// the generation it was opened in.
uint64_t gGeneration = 0;

class DeviceAudioSystem final : public AudioSystem {
public:
    DeviceAudioSystem(std::unique_ptr<AudioBackend> b, std::unique_ptr<Haptics> h)
        : backend(std::move(b)), haptics(std::move(h)) {}
    void BeginFrame() override { backend->PollLoads(); }
    // Playback follows game time and haptics follow real time, so haptics still advance in a frame
    // whose game time is 0.
    void Update(float gameSeconds, float realSeconds) override {
        backend->Update(gameSeconds);
        haptics->Update(realSeconds);
    }
    std::unique_ptr<AudioBackend> backend;
    std::unique_ptr<Haptics> haptics;
};

// Also while the engine tears its objects down (sources close their channels then).
DeviceAudioSystem* Installed() {
    // The cast gives null both when no audio system is set and when the one set is of another
    // type.
    return dynamic_cast<DeviceAudioSystem*>(Engine::InstalledAudio());
}

DeviceAudioSystem& InstalledOrHeadless() {
    if (DeviceAudioSystem* s = Installed()) return *s;
    Log::Warning("Audio: no audio backend was installed; using the null backend and recording haptics");
    AudioDevices::InstallForRun(true);
    return *Installed();
}

// Returns a function for the resource cache to poll: nullopt means not ready yet, a pointer ends
// the load. The function shares ownership of the request, which keeps it alive until then.
AssetPoll<AudioClip> StartClipLoad(const std::string& resourcePath) {
    const std::string name = AudioClips::NameOf(resourcePath);
    // A refused path (outside the content root, say) gives an empty clip; ResolvePath logged why.
    std::optional<std::filesystem::path> file = Resources::ResolvePath(AudioClips::FileOf(resourcePath));
    if (!file) {
        auto empty = std::make_shared<AudioClip>(name);
        // Ready at the first poll, so a refused path ends like any other load.
        return [empty]() -> std::optional<std::shared_ptr<AudioClip>> { return empty; };
    }
    std::shared_ptr<AudioClipRequest> request = AudioDevices::backend().LoadClip(file->string(), name);
    return [request]() -> std::optional<std::shared_ptr<AudioClip>> {
        if (!request->IsDone()) return std::nullopt;
        // Clips are immutable; the resource cache keeps them as plain assets of type AudioClip.
        return std::const_pointer_cast<AudioClip>(request->Clip());
    };
}

}  // namespace

void AudioDevices::Install(std::unique_ptr<AudioBackend> backend, std::unique_ptr<Haptics> haptics) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    if (!haptics) haptics = std::make_unique<RecordingHaptics>();
    // Raised before the new system goes in, so that a source holding channel 3 of the old backend
    // cannot take it for channel 3 of the new one.
    ++gGeneration;
    Engine::Current().SetAudio(std::make_unique<DeviceAudioSystem>(std::move(backend), std::move(haptics)));
    Resources::RegisterAsyncLoader<AudioClip>(&StartClipLoad);
}

void AudioDevices::InstallForRun(bool headless) {
    std::unique_ptr<AudioBackend> backend = CreateAudioBackend(headless);
    // Makes each poll wait for the outstanding decodes, so the frame in which a clip arrives does
    // not depend on how fast the machine decodes.
    if (headless) backend->Loader().SetWaitForDecodes(true);
    Install(std::move(backend), CreateHaptics(headless));
}

void AudioDevices::PrepareForRun(bool headless) {
    // A head start only: creating the SDL backend begins the opening itself if this was not
    // called, and waits for it either way.
    if (!headless) SdlAudioBackend::BeginOpen();
}

bool AudioDevices::HasEngine() {
    return Engine::CurrentSerial() != 0;
}

bool AudioDevices::IsInstalled() {
    return Installed() != nullptr;
}

AudioBackend& AudioDevices::backend() {
    return *InstalledOrHeadless().backend;
}

Haptics& AudioDevices::haptics() {
    return *InstalledOrHeadless().haptics;
}

uint64_t AudioDevices::generation() {
    return gGeneration;
}

}  // namespace engine
