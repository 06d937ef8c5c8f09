#pragma once
// SoundManager: the game's one audio component. It keeps the player's audio settings (stored at once on
// every change), plays the music (a menu track and level tracks, loaded on demand from "Music/") and the
// one-shot sound effects (loaded on first request from "Sounds/", or all ahead by PreloadSoundFX, cached
// for the run, played on a pool of sources that grows when every source is busy).
//
// It lives on an object of the first scene that survives scene changes (CreateSoundManager below); the
// bootstrap calls SoundManager::Init() once before the first scene change. The static operations forward to
// the live manager and do nothing while there is none.
//
// Stored under "SoundManager.Info", compact JSON in this member order:
//   {"se":S,"sv":V,"me":M,"mv":W}
//   se, me   sound effects / music enabled: 1 or 0 (read back as enabled exactly when the integer is 1)
//   sv, mv   their volumes rounded to 2 decimals, shortest form with "." ("0.75", "0.5", "1")
// Nothing is written at start; every real change of a setting rewrites the key. Init reads the stored
// values but puts both volumes at 0.75 whatever was stored. A stored value that is no JSON reads as absent
// (the defaults), with a warning.
//
// Music player states: idle (never started) -> loading (the track-load routine runs) -> playing (fade
// factor 1) <-> fading (the volume tween runs, 0.3 s on real time) -> paused or stopped. The music source's
// volume is always 0 while musicMuted, else volume x musicVolume (the music volume rule). While music is
// enabled and was started, a track that has ended is followed by the next one at the next physics step:
// in level mode the next level track (after the last comes track 1), in menu mode the menu track again.
// Under an effect that must be heard over the music (SoundNames::DucksMusic: the win fanfare) the fade
// factor ducks to 0.3 while it sounds and comes back after it (DuckMusic), through the same volume tween.
// The first level track is drawn from a random stream of the music's own, so music never moves the game's
// random numbers.
// Track lists too short for a mode do not break anything:
//   no track at all           every music operation does nothing
//   level mode, one track     the level operations stay on the menu track (track 0)
//   level mode, track 0       PlayPrevMusic goes to the last track, PlayNextMusic to track 1
//
// Effects: PlaySoundFX(name) returns at once; a name not cached yet is loaded (one load per request until
// the first has finished; the first to finish fills the cache), then played. A name without a file is
// cached as an empty clip and plays silence. Nothing is requested while sound effects are disabled; effects
// already playing go on. A pool source is busy while it plays and while it stands in the paused list.
//
// Main thread only; events run inside the setter or operation that raises them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace brittle {

struct MusicInfo {
    std::string name;  // the track's resource name: its clip is "Music/" + name
};

class SoundManager : public engine::Behaviour<SoundManager> {
public:
    enum class Mode : int32_t { Menu = 0, Level = 1 };

    // One play request.
    struct SoundFXParms {
        std::string name;  // the effect name
        float delay = 0;   // seconds of game time before it plays
        bool play = true;  // play when loaded
    };

    static constexpr std::string_view PREFIX = "SoundManager";
    static constexpr std::string_view INFO_VAR_NAME = "Info";
    static std::string InfoKey();  // "SoundManager.Info"

    // ---- static state, shared by every caller
    static inline engine::Ref<SoundManager> instance;
    static inline bool initialized = false;
    static inline bool musicMuted = false;  // silenced for now, not stored
    static inline bool soundMuted = false;
    // The track list: index 0 is the menu track, 1 .. N-1 the level tracks.
    static inline std::vector<MusicInfo> musicInfos;
    static inline engine::Event<> OnMusicChange;
    static inline engine::Event<> OnMusicEnabledChange;
    static inline engine::Event<> OnSoundEnabledChange;

    // Reads the stored settings (no save, no event), sets both volumes to 0.75, applies them to the music
    // source and the effect pool, and marks the manager initialized. Called once by the bootstrap.
    static void Init();

    // The settings. Each setter does nothing when the value is unchanged.
    static bool soundEnabled() { return _soundEnabled; }
    // Stores, saves, raises OnSoundEnabledChange. Effects already playing go on.
    static void SetSoundEnabled(bool value);
    static bool musicEnabled() { return _musicEnabled; }
    // Stores, then PlayMusic() when now enabled or StopMusic(false) when now disabled, saves, raises
    // OnMusicEnabledChange.
    static void SetMusicEnabled(bool value);
    static float soundVolume() { return _soundVolume; }
    // Stores, saves, and sets every pool source's volume (0 while soundMuted).
    static void SetSoundVolume(float value);
    static float musicVolume() { return _musicVolume; }
    // Stores, saves, applies the music volume rule; then enables music when the old volume was 0 and
    // disables it when the new one is 0 (each of those saves again).
    static void SetMusicVolume(float value);

    static int32_t currentMusicIndex() { return _currentMusicIndex; }
    // The current track; nullptr when the track list is empty.
    static const MusicInfo* currentMusicInfo();

    // ---- music (forwarded to the live manager)
    // Menu mode; fades out (0.3 s, real time), then plays track 0.
    static void PlayMenuMusic();
    // Level mode; fades out, then plays a level track chosen at random (uniformly, 1 .. N-1, from the
    // music's own random stream).
    static void PlayLevelMusic();
    static void PlayPrevMusic();
    static void PlayNextMusic();
    static void PlayMusic();  // the current track
    // Makes index the current track (raising OnMusicChange, also while music is disabled) and, when music
    // is enabled, plays it: loads it first when it is not loaded, starts it when the source is not playing,
    // or fades it back up when it is playing but faded down. An index outside the track list is ignored
    // with a warning.
    static void PlayMusic(int index);
    // Fades out (0.3 s, real time); then pauses the source, or with clear stops it and lets go of the track.
    static void StopMusic(bool clear);
    static void PauseMusic();    // only when enabled, not paused and playing; no fade
    static void UnpauseMusic();  // only when enabled, paused and the source has a clip
    static void MuteMusic();
    static void UnmuteMusic();
    // Lowers the music under an effect that must be heard over it (the win fanfare, `seconds` long): the
    // fade factor goes to kDuckVolume in kDuckSeconds, stays there until the effect ends, then comes back
    // to 1 in kUnduckSeconds, all
    // on real time and through the volume tween, so the next play, stop or mode switch ends a duck as it
    // ends a fade. Only music that plays and is not fading is ducked: a fade already running (a track
    // change, a stop) owns the volume and goes on.
    static void DuckMusic(float seconds);
    static constexpr float kMusicFadeSeconds = 0.3f;  // every fade of a play, stop or mode switch
    static constexpr float kDuckVolume = 0.3f;        // about -10 dB
    static constexpr float kDuckSeconds = 0.15f;
    static constexpr float kUnduckSeconds = 0.6f;

    // ---- sound effects (forwarded to the live manager)
    // Plays the effect once, at the effect volume of the moment it starts. With unique it is refused while
    // a request of that name is pending or a pool source plays it.
    static void PlaySoundFX(std::string_view name, bool unique = false);
    // Loads every effect of the game (SoundNames::Effects) that is not cached yet, in the background, so
    // that the first tap is answered at once instead of a few frames later, once its clip has loaded. Nothing
    // while sound effects are disabled. The bootstrap calls it once, after Init.
    static void PreloadSoundFX();
    // Takes the first paused source of that clip off the paused list (stopping it), and stops the first
    // playing source of that clip that is not paused.
    static void StopSoundFX(std::string_view clipName);
    // The same, but the playing source fades to volume 0 over duration seconds (the audio-volume tween's
    // defaults: linear, game time) and stops then.
    static void FadeOutSoundFX(std::string_view clipName, float duration);
    static void PauseSoundFX(std::string_view clipName);
    static void UnpauseSoundFX(std::string_view clipName);
    static void PauseAllSoundFX();
    static void UnpauseAllSoundFX();
    static void MuteSoundFX();
    static void UnmuteSoundFX();

    // Back to the state before the first manager and Init (tests only): defaults, no subscribers, no tracks.
    static void ResetForTests();

    // ---- instance state of the music player (read by tests and tools; changed by the operations only)
    Mode mode = Mode::Menu;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Tween volumeTween;
    float volume = 1.f;  // the music's fade factor, 0 silent .. 1 full
    bool clearAfterFade = false;
    std::shared_ptr<const engine::AudioClip> musicClip;
    bool loading = false;
    bool started = false;  // music was requested at least once; never cleared
    bool paused = false;

    // ---- instance state of the effect player
    std::vector<engine::Ref<engine::AudioSource>> soundAudioSources;   // the pool; sources are never removed
    std::vector<engine::Ref<engine::AudioSource>> pausedAudioSources;  // in the order they were paused
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> sounds;  // for the run
    std::map<std::string, SoundFXParms, std::less<>> loadingSounds;  // first pending request per name

protected:
    // instance <- this; the object is kept across scene changes; the music source is added.
    void Awake() override;
    // The automatic advance to the next track.
    void FixedUpdate() override;

private:
    static inline bool _musicEnabled = true;
    static inline bool _soundEnabled = true;
    static inline float _musicVolume = 0.5f;
    static inline float _soundVolume = 1.f;
    static inline int32_t _currentMusicIndex = 0;

    // Chooses the first level track: a stream of its own, so the music's choice never moves the game's
    // random numbers (a level plays the same whatever music runs). Seeded at Init from the game's seed.
    static inline engine::RandomGenerator musicRandom{0};

    static void Load();
    static void Save();
    static SoundManager* Live() { return instance.Get(); }

    // music
    void ApplyMusicVolume();
    void FadeMusicTo(float target, std::function<void()> onComplete, float seconds = kMusicFadeSeconds,
                     float delay = 0.f);
    void DoPlayMenuMusic();
    void DoPlayLevelMusic();
    void DoPlayPrevMusic();
    void DoPlayNextMusic();
    void DoPlayMusic(int index);
    void DoStopMusic(bool clear);
    void DoPauseMusic();
    void DoUnpauseMusic();
    void DoDuckMusic(float seconds);
    int LevelTrackCount() const;
    engine::Routine LoadMusic();
    engine::RoutineHandle mLoadMusic;

    // effects
    void ApplySoundVolume();
    void DoPlaySoundFX(std::string_view name, bool unique);
    void DoPreloadSoundFX();
    void DoStopSoundFX(std::string_view clipName, float fadeDuration, bool fade);
    void DoPauseSoundFX(std::string_view clipName);
    void DoUnpauseSoundFX(std::string_view clipName);
    void DoPauseAllSoundFX();
    void DoUnpauseAllSoundFX();
    bool IsPaused(const engine::AudioSource& source) const;
    engine::Ref<engine::AudioSource> TakeFreeSource();
    engine::Routine LoadSound(SoundFXParms parms);
    engine::Routine PlaySound(SoundFXParms parms);
};

// Creates the sound manager's object, "SoundManager", as a root of the scene being built (the first scene),
// with the game's track list (SoundNames::MusicTracks: "menu", then "level_1", "level_2"). The manager keeps
// the object across scene changes. Effects need no set-up: they are loaded by name on first request.
engine::Ref<SoundManager> CreateSoundManager();

}  // namespace brittle
