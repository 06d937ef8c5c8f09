#pragma once
// GameMusic: when the game's music plays what. It sits beside the sound manager on its object of the first
// scene and drives the music player (SoundManager) by the player's road through the game:
//
//   moment                                  music
//   launch: the first level screen          the menu track (menu mode; it starts again when it ends)
//   the first screen is left (Next, Replay) the menu track fades out under the scene's fade, a level
//                                           track chosen at random follows (level mode)
//   every later scene change                nothing: the level track plays on into the next level; each
//                                           track that ends is followed by the next (1, 2, 1, ...)
//   the app goes out of sight               PauseMusic (no fade); back in sight: UnpauseMusic
//   the win fanfare                         the music ducks under it (SoundManager::DuckMusic)
//
// The music switch of the settings window turns all of this on and off (SoundManager::musicEnabled); while
// music is off the modes still change, so turning it on plays the track the player would hear now. In a
// browser the page's sound starts with the first touch: music requested before it waits silent at its
// start and is heard from there.

#include "platform/engine/Engine.h"

namespace brittle {

class GameMusic : public engine::Behaviour<GameMusic> {
protected:
    // Subscribes to the scene changes.
    void Awake() override;
    // The menu track: the sound manager is initialized by then (the bootstrap's Start comes first).
    void Start() override;
    // Follows the app going out of sight and back.
    void Update() override;

private:
    void OnFadeOutComplete();
    bool mPausedInBackground = false;
};

}  // namespace brittle
