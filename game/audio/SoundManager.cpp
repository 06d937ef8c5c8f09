// The sound manager as a whole: its creation, settings and stored form, and the music player. The effect
// player is in SoundEffects.cpp.

#include "game/audio/SoundManager.h"

#include "game/audio/SoundNames.h"
#include "game/core/MyUtils.h"
#include "game/core/ResourcePaths.h"
#include "game/profile/StoredJson.h"
#include "platform/audio/AudioClips.h"
#include "platform/json/Json.h"
#include "platform/store/KeyValueStore.h"

namespace brittle {

namespace {
// Init puts both volumes here after Load has run, so neither the field defaults (0.5 and 1) nor
// the stored numbers are heard after it.
constexpr float kStartVolume = 0.75f;
}  // namespace

std::string SoundManager::InfoKey() {
    return std::string(PREFIX) + "." + std::string(INFO_VAR_NAME);
}

// ---- creation and settings

void SoundManager::Awake() {
    // From this line on Live() finds this object, so the static operations begin to take effect.
    instance = this;
    // The music source and the effect pool are components of this same object, so keeping it keeps
    // all of them across a scene change.
    engine::DontDestroyOnLoad(engine::Ref<engine::GameObject>(gameObject()));
    musicAudioSource = gameObject().AddComponent<engine::AudioSource>();
    musicAudioSource->playOnStart = false;
}

void SoundManager::Init() {
    Load();
    engine::RandomGenerator game = engine::Random::generator();  // a copy: the game's stream stays put
    // The draw comes from the copy and is mixed with a constant, so the music stream differs from
    // the game's own while the same game state still gives the same music choices.
    musicRandom.Seed(uint64_t(game.NextUInt()) ^ 0x6d75736963ull);
    _soundVolume = kStartVolume;
    _musicVolume = kStartVolume;
    if (SoundManager* m = Live()) {
        m->ApplyMusicVolume();
        for (const auto& source : m->soundAudioSources) {
            if (source) source->SetVolume(_soundVolume);
        }
    }
    initialized = true;
}

void SoundManager::Load() {
    const engine::JsonNode info = ReadStoredJson(InfoKey());
    // Each member is tested by itself, so a missing one leaves its field as it was. The fields are
    // written directly because the setters would save and raise events during the read.
    if (info.Has("se")) _soundEnabled = info["se"].AsInt() == 1;
    if (info.Has("sv")) _soundVolume = info["sv"].AsFloat();
    if (info.Has("me")) _musicEnabled = info["me"].AsInt() == 1;
    if (info.Has("mv")) _musicVolume = info["mv"].AsFloat();
}

void SoundManager::Save() {
    std::string out = "{\"se\":";
    engine::json::AppendInt(out, _soundEnabled ? 1 : 0);
    out += ",\"sv\":";
    // Only the stored text is rounded: 0.756 is saved as 0.76 while the running value keeps its
    // precision.
    engine::json::AppendFloat(out, MyUtils::RoundTo(_soundVolume, 2));
    out += ",\"me\":";
    engine::json::AppendInt(out, _musicEnabled ? 1 : 0);
    out += ",\"mv\":";
    engine::json::AppendFloat(out, MyUtils::RoundTo(_musicVolume, 2));
    out += '}';
    engine::Store().SetText(InfoKey(), out);
}

void SoundManager::SetSoundEnabled(bool value) {
    if (value == _soundEnabled) return;
    _soundEnabled = value;
    Save();
    OnSoundEnabledChange.Invoke();
}

void SoundManager::SetMusicEnabled(bool value) {
    if (value == _musicEnabled) return;
    // Must change before PlayMusic(), because DoPlayMusic returns early while this flag is false.
    _musicEnabled = value;
    if (value) {
        PlayMusic();
    } else {
        // Without clear the clip is kept, so enabling music again on the same track needs no new
        // load.
        StopMusic(false);
    }
    Save();
    OnMusicEnabledChange.Invoke();
}

void SoundManager::SetSoundVolume(float value) {
    if (value == _soundVolume) return;
    _soundVolume = value;
    Save();
    if (SoundManager* m = Live()) m->ApplySoundVolume();
}

void SoundManager::SetMusicVolume(float value) {
    if (value == _musicVolume) return;
    const float old = _musicVolume;
    _musicVolume = value;
    Save();
    if (SoundManager* m = Live()) m->ApplyMusicVolume();
    // Crossing zero also moves the music switch: 0 to 0.4 enables music, 0.4 to 0 disables it. The
    // new volume is already in place, so music that starts here starts at it.
    if (old == 0.f) SetMusicEnabled(true);
    if (value == 0.f) SetMusicEnabled(false);
}

const MusicInfo* SoundManager::currentMusicInfo() {
    // With an empty list index 0 is already out of range, which gives null. The pointer leads into
    // musicInfos and is valid only until that list changes.
    if (_currentMusicIndex < 0 || _currentMusicIndex >= int(musicInfos.size())) return nullptr;
    return &musicInfos[size_t(_currentMusicIndex)];
}

void SoundManager::ResetForTests() {
    // Drops the reference only; the old object is not destroyed here, but Live() no longer finds
    // it.
    instance = {};
    initialized = false;
    musicMuted = false;
    soundMuted = false;
    musicInfos.clear();
    OnMusicChange.Clear();
    OnMusicEnabledChange.Clear();
    OnSoundEnabledChange.Clear();
    _musicEnabled = true;
    _soundEnabled = true;
    _musicVolume = 0.5f;
    _soundVolume = 1.f;
    _currentMusicIndex = 0;
    musicRandom.Seed(0);
}

// ---- static music operations

void SoundManager::PlayMenuMusic() {
    if (SoundManager* m = Live()) m->DoPlayMenuMusic();
}
void SoundManager::PlayLevelMusic() {
    if (SoundManager* m = Live()) m->DoPlayLevelMusic();
}
void SoundManager::PlayPrevMusic() {
    if (SoundManager* m = Live()) m->DoPlayPrevMusic();
}
void SoundManager::PlayNextMusic() {
    if (SoundManager* m = Live()) m->DoPlayNextMusic();
}
void SoundManager::PlayMusic() {
    PlayMusic(_currentMusicIndex);
}
void SoundManager::PlayMusic(int index) {
    if (SoundManager* m = Live()) m->DoPlayMusic(index);
}
void SoundManager::StopMusic(bool clear) {
    if (SoundManager* m = Live()) m->DoStopMusic(clear);
}
void SoundManager::PauseMusic() {
    if (SoundManager* m = Live()) m->DoPauseMusic();
}
void SoundManager::UnpauseMusic() {
    if (SoundManager* m = Live()) m->DoUnpauseMusic();
}
void SoundManager::DuckMusic(float seconds) {
    if (SoundManager* m = Live()) m->DoDuckMusic(seconds);
}
void SoundManager::MuteMusic() {
    if (musicMuted) return;
    musicMuted = true;
    // The fade factor is left alone, so fades go on unheard and UnmuteMusic returns at whatever
    // level they have reached.
    if (SoundManager* m = Live(); m && m->musicAudioSource) m->musicAudioSource->SetVolume(0.f);
}
void SoundManager::UnmuteMusic() {
    if (!musicMuted) return;
    musicMuted = false;
    if (SoundManager* m = Live()) m->ApplyMusicVolume();
}

// ---- the music player

void SoundManager::ApplyMusicVolume() {
    // For example, ducked music (0.3) at music volume 0.75 gives the source 0.225.
    if (musicAudioSource) musicAudioSource->SetVolume(musicMuted ? 0.f : volume * _musicVolume);
}

// Kills the running volume tween and starts one from the present fade factor to target over `seconds`
// (after `delay`), on real time, applying the music volume rule on every update.
void SoundManager::FadeMusicTo(float target, std::function<void()> onComplete, float seconds, float delay) {
    // One tween at a time may write the fade factor; a second one left running would pull it
    // towards another target.
    volumeTween.Kill();
    volumeTween = engine::Tweens::To<float>(
                      engine::Ref<engine::Object>(this), [this] { return volume; },
                      [this](const float& v) {
                          volume = v;
                          ApplyMusicVolume();
                      },
                      target, seconds)
                      .SetDelay(delay)
                      .SetRealTime()
                      .OnComplete(std::move(onComplete));
}

// Level tracks are 1 .. N-1; with fewer than two tracks there are none and level mode stays on track 0.
int SoundManager::LevelTrackCount() const {
    // The size becomes an int before the subtraction, so an empty list gives -1, raised to 0, and
    // not a huge unsigned number.
    return std::max(0, int(musicInfos.size()) - 1);
}

void SoundManager::DoPlayMenuMusic() {
    mode = Mode::Menu;
    FadeMusicTo(0.f, [this] { DoPlayMusic(0); });
}

void SoundManager::DoPlayLevelMusic() {
    // The mode changes before the fade, not after it, so a track that ends meanwhile is already
    // followed by the new mode's rule, and GameMusic's check for menu mode fails from now on.
    mode = Mode::Level;
    FadeMusicTo(0.f, [this] {
        const int levelTracks = LevelTrackCount();
        // The upper bound is exclusive: three tracks make levelTracks 2, and Range(1, 3) gives 1
        // or 2.
        DoPlayMusic(levelTracks > 0 ? musicRandom.Range(1, levelTracks + 1) : 0);
    });
}

void SoundManager::DoPlayNextMusic() {
    const int levelTracks = LevelTrackCount();
    if (mode == Mode::Menu || levelTracks == 0) {
        DoPlayMusic(0);
        return;
    }
    const int next = _currentMusicIndex + 1;
    // With two level tracks, 2 is followed by 3, which is past the end and wraps to 1; from the
    // menu track the next is 1.
    DoPlayMusic(next > levelTracks ? 1 : next);
}

void SoundManager::DoPlayPrevMusic() {
    const int levelTracks = LevelTrackCount();
    if (mode == Mode::Menu || levelTracks == 0) {
        DoPlayMusic(0);
        return;
    }
    const int prev = _currentMusicIndex - 1;
    DoPlayMusic(prev < 1 ? levelTracks : prev);  // before track 1, and from the menu track: the last one
}

void SoundManager::DoPlayMusic(int index) {
    if (index < 0 || index >= int(musicInfos.size())) {
        // No track list at all is a game without music, not a fault.
        if (!musicInfos.empty())
            engine::Log::Warning("SoundManager: no music track {} (the list has {})", index,
                                 musicInfos.size());
        // Returning before started is set keeps FixedUpdate from asking for a track at every step
        // in a game without music.
        return;
    }
    started = true;
    // A change of track drops the old clip; the empty musicClip is what leads to LoadMusic below.
    // The same index keeps its clip and skips the load.
    if (index != _currentMusicIndex && musicClip) {
        if (musicAudioSource) {
            musicAudioSource->Stop();
            musicAudioSource->SetClip(nullptr);
        }
        musicClip = nullptr;
    }
    _currentMusicIndex = index;
    // Raised after the index is set, so subscribers read the new track. It also comes when the
    // same track is requested again, as when the menu track repeats.
    OnMusicChange.Invoke();
    // The index and started are already recorded, so enabling music later plays this track.
    if (!_musicEnabled) return;
    // An older load must not finish later and put its clip over the track chosen now.
    StopRoutine(mLoadMusic);
    volumeTween.Kill();
    if (!musicClip) {
        mLoadMusic = StartRoutine(LoadMusic());
        return;
    }
    if (!musicAudioSource) return;
    if (!musicAudioSource->isPlaying()) {
        // The fade-out before this play may have left the factor at 0, so it is restored before
        // the source starts.
        volume = 1.f;
        ApplyMusicVolume();
        musicAudioSource->Play();
        return;
    }
    musicAudioSource->UnPause();
    // Reached when the track still sounds, as when PlayMenuMusic is called during the menu track:
    // it fades down and back up without starting over.
    FadeMusicTo(1.f, [this] { volumeTween = {}; });
}

engine::Routine SoundManager::LoadMusic() {
    // While this is set FixedUpdate does not take the silent source for a track that has ended.
    loading = true;
    const MusicInfo* info = currentMusicInfo();  // read once, here
    engine::AssetRequest<engine::AudioClip> request =
        engine::AudioClips::LoadAsync(kMusicPath + (info ? info->name : std::string()));
    while (!request.isDone()) co_await engine::WaitFrame();
    co_await request;
    musicClip = request.result();
    if (musicAudioSource) {
        musicAudioSource->SetClip(musicClip);
        musicAudioSource->Play();
    }
    volume = 1.f;
    ApplyMusicVolume();
    loading = false;
}

void SoundManager::DoStopMusic(bool clear) {
    // Otherwise a load in progress would start its track after the stop.
    StopRoutine(mLoadMusic);
    // Read when the fade ends; a later stop replaces both this flag and the running fade, so the
    // last call decides.
    clearAfterFade = clear;
    FadeMusicTo(0.f, [this] {
        volumeTween = {};
        if (!musicAudioSource) return;
        if (!clearAfterFade) {
            musicAudioSource->Pause();
        } else {
            musicAudioSource->Stop();
            musicAudioSource->SetClip(nullptr);
            musicClip = nullptr;
        }
    });
}

void SoundManager::FixedUpdate() {
    // A silent source means an ended track only when music is on, was requested, and is neither
    // paused nor loading, hence the tests before isPlaying().
    if (initialized && _musicEnabled && started && !paused && !loading && musicAudioSource &&
        !musicAudioSource->isPlaying())
        DoPlayNextMusic();
}

void SoundManager::DoPauseMusic() {
    if (_musicEnabled && !paused && musicAudioSource && musicAudioSource->isPlaying()) {
        musicAudioSource->Pause();
        // Set only when playing music was really paused, so DoUnpauseMusic cannot start music that
        // was silent before.
        paused = true;
    }
}

void SoundManager::DoUnpauseMusic() {
    if (_musicEnabled && paused && musicAudioSource && musicAudioSource->clip()) {
        musicAudioSource->UnPause();
        paused = false;
    }
}

void SoundManager::DoDuckMusic(float seconds) {
    // A duck is itself a volume tween, so a second effect during it is refused and the first keeps
    // its timing.
    if (!_musicEnabled || paused || volumeTween.IsActive() || !musicAudioSource ||
        !musicAudioSource->isPlaying())
        return;
    // A 2 s effect gives 0.15 s down, 1.85 s held and 0.6 s up, full again at 2.6 s. One shorter
    // than the way down gives a hold of 0, not a negative delay.
    const float hold = std::max(0.f, seconds - kDuckSeconds);  // down until the effect ends
    FadeMusicTo(
        kDuckVolume,
        [this, hold] {
            // The hold is the delay of the return fade, so the next play or stop can end it by
            // replacing the tween.
            FadeMusicTo(
                1.f, [this] { volumeTween = {}; }, kUnduckSeconds, hold);
        },
        kDuckSeconds);
}

engine::Ref<SoundManager> CreateSoundManager() {
    // Emptied first, so a second call does not list the tracks twice; their order in MusicTracks
    // becomes their index.
    SoundManager::musicInfos.clear();
    for (std::string_view track : SoundNames::MusicTracks)
        SoundManager::musicInfos.push_back({std::string(track)});
    auto go = engine::GameObject::Create("SoundManager");
    return go->AddComponent<SoundManager>();
}

}  // namespace brittle
