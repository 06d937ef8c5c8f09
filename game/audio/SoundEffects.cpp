// The sound manager's effect player: requests, loads, the pool of sources and the operations by clip name.

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/core/ResourcePaths.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioTween.h"

namespace brittle {

// ---- static operations

void SoundManager::PlaySoundFX(std::string_view name, bool unique) {
    if (SoundManager* m = Live()) m->DoPlaySoundFX(name, unique);
}
void SoundManager::StopSoundFX(std::string_view clipName) {
    if (SoundManager* m = Live()) m->DoStopSoundFX(clipName, 0.f, false);
}
void SoundManager::FadeOutSoundFX(std::string_view clipName, float duration) {
    if (SoundManager* m = Live()) m->DoStopSoundFX(clipName, duration, true);
}
void SoundManager::PauseSoundFX(std::string_view clipName) {
    if (SoundManager* m = Live()) m->DoPauseSoundFX(clipName);
}
void SoundManager::UnpauseSoundFX(std::string_view clipName) {
    if (SoundManager* m = Live()) m->DoUnpauseSoundFX(clipName);
}
void SoundManager::PauseAllSoundFX() {
    if (SoundManager* m = Live()) m->DoPauseAllSoundFX();
}
void SoundManager::UnpauseAllSoundFX() {
    if (SoundManager* m = Live()) m->DoUnpauseAllSoundFX();
}
void SoundManager::MuteSoundFX() {
    if (soundMuted) return;
    soundMuted = true;
    if (SoundManager* m = Live()) m->ApplySoundVolume();
}
void SoundManager::UnmuteSoundFX() {
    if (!soundMuted) return;
    soundMuted = false;
    if (SoundManager* m = Live()) m->ApplySoundVolume();
}

// ---- requests

void SoundManager::ApplySoundVolume() {
    for (const auto& source : soundAudioSources) {
        if (source) source->SetVolume(soundMuted ? 0.f : _soundVolume);
    }
}

void SoundManager::PreloadSoundFX() {
    if (SoundManager* m = Live()) m->DoPreloadSoundFX();
}

void SoundManager::DoPreloadSoundFX() {
    if (!_soundEnabled) return;
    for (const std::string& name : SoundNames::Effects())
        if (!sounds.contains(name)) StartRoutine(LoadSound(SoundFXParms{name, 0.f, false}));
}

void SoundManager::DoPlaySoundFX(std::string_view name, bool unique) {
    if (!_soundEnabled) return;
    if (unique) {
        if (loadingSounds.contains(name)) return;
        for (const auto& source : soundAudioSources) {
            if (source && source->isPlaying() && source->clipName() == name) return;
        }
    }
    SoundFXParms parms{std::string(name), 0.f, true};
    if (!loadingSounds.contains(name)) loadingSounds.emplace(parms.name, parms);
    if (sounds.contains(name)) {
        StartRoutine(PlaySound(std::move(parms)));
    } else {
        StartRoutine(LoadSound(std::move(parms)));
    }
}

engine::Routine SoundManager::LoadSound(SoundFXParms parms) {
    engine::AssetRequest<engine::AudioClip> request = engine::AudioClips::LoadAsync(kSoundsPath + parms.name);
    while (!request.isDone()) co_await engine::WaitFrame();
    co_await request;
    // The first load of a name to finish fills the cache; later ones play the cached clip. The result is
    // never null: a missing file gives an empty clip, which plays silence.
    if (!sounds.contains(parms.name)) sounds.emplace(parms.name, request.result());
    if (parms.play && _soundEnabled) StartRoutine(PlaySound(std::move(parms)));
}

engine::Routine SoundManager::PlaySound(SoundFXParms parms) {
    if (parms.delay > 0) co_await engine::WaitSeconds(parms.delay);
    loadingSounds.erase(parms.name);
    engine::Ref<engine::AudioSource> source = TakeFreeSource();
    if (!source) co_return;
    auto clip = sounds.find(parms.name);
    source->SetClip(clip != sounds.end() ? clip->second : nullptr);
    source->Play();
    if (SoundNames::DucksMusic(parms.name) && !soundMuted && source->clip())
        DoDuckMusic(float(source->clip()->Length()));
}

bool SoundManager::IsPaused(const engine::AudioSource& source) const {
    return std::any_of(pausedAudioSources.begin(), pausedAudioSources.end(),
                       [&](const engine::Ref<engine::AudioSource>& p) { return p.Get() == &source; });
}

// The first pool source that is free (neither paused by us nor playing, or without a clip), else a new one
// at the end of the pool; set to play once at the effect volume of this moment.
engine::Ref<engine::AudioSource> SoundManager::TakeFreeSource() {
    engine::Ref<engine::AudioSource> taken;
    for (const auto& source : soundAudioSources) {
        if (!source) continue;
        if ((!IsPaused(*source) && !source->isPlaying()) || !source->clip()) {
            taken = source;
            break;
        }
    }
    if (!taken) {
        taken = gameObject().AddComponent<engine::AudioSource>();
        taken->playOnStart = false;
        soundAudioSources.push_back(taken);
    }
    engine::Tweens::Kill(taken);  // a fade-out of its last effect must not reach the next one
    taken->loop = false;
    taken->SetVolume(soundMuted ? 0.f : _soundVolume);
    return taken;
}

// ---- operations by clip name

void SoundManager::DoStopSoundFX(std::string_view clipName, float fadeDuration, bool fade) {
    // Released: a paused source of the clip leaves the paused list, stopped, and is free again.
    auto paused = std::find_if(
        pausedAudioSources.begin(), pausedAudioSources.end(),
        [&](const engine::Ref<engine::AudioSource>& p) { return p && p->clipName() == clipName; });
    if (paused != pausedAudioSources.end()) {
        engine::Ref<engine::AudioSource> source = *paused;
        pausedAudioSources.erase(paused);
        source->Stop();
    }
    for (const auto& source : soundAudioSources) {
        if (!source || !source->isPlaying() || IsPaused(*source) || source->clipName() != clipName) continue;
        if (fade) {
            engine::AudioSource* s = source.Get();
            engine::Tweens::Fade(source, 0.f, fadeDuration).OnComplete([s] { s->Stop(); });
        } else {
            source->Stop();
        }
        return;
    }
}

void SoundManager::DoPauseSoundFX(std::string_view clipName) {
    for (const auto& source : soundAudioSources) {
        if (!source || !source->isPlaying() || IsPaused(*source) || source->clipName() != clipName) continue;
        source->Pause();
        pausedAudioSources.push_back(source);
        return;
    }
}

void SoundManager::DoUnpauseSoundFX(std::string_view clipName) {
    for (auto it = pausedAudioSources.begin(); it != pausedAudioSources.end(); ++it) {
        if (!*it || (*it)->clipName() != clipName) continue;
        (*it)->UnPause();
        pausedAudioSources.erase(it);
        return;
    }
}

void SoundManager::DoPauseAllSoundFX() {
    for (const auto& source : soundAudioSources) {
        if (!source || !source->isPlaying() || IsPaused(*source)) continue;
        source->Pause();
        pausedAudioSources.push_back(source);
    }
}

void SoundManager::DoUnpauseAllSoundFX() {
    // Last to first; a member without a clip stays in the list.
    for (size_t i = pausedAudioSources.size(); i-- > 0;) {
        engine::Ref<engine::AudioSource> source = pausedAudioSources[i];
        if (!source || !source->clip()) continue;
        source->UnPause();
        pausedAudioSources.erase(pausedAudioSources.begin() + ptrdiff_t(i));
    }
}

}  // namespace brittle
