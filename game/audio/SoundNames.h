#pragma once
// Every name the game can play: the effects under "Sounds/" and the music tracks under "Music/". The one
// list that the sound manager's set-up, the level code and the check of the shipped sounds all read, so a
// name cannot be played without its file being checked.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brittle {

class SoundNames {
public:
    // The level's moments and the win panel's coin show.
    static constexpr std::string_view Explosion = "explosion";  // a tap hits the bomb
    static constexpr std::string_view Success = "success";      // a chain part broke and more remain
    static constexpr std::string_view Win = "win";
    static constexpr std::string_view Fail = "fail";
    static constexpr std::string_view Coins = "coins";
    static constexpr std::string_view ButtonTap = "button_tap";  // the interface's click
    static constexpr std::string_view Miss = "miss";             // a tap on the field struck nothing

    // The materials of the breakable objects; each object's hitSound is HitSound(its material).
    static constexpr std::array<std::string_view, 5> HitMaterials = {"wood", "glass", "ceramic", "metal",
                                                                     "stone"};
    // "hit_<material>_1".
    static std::string HitSound(std::string_view material);

    // Effects the music ducks under while they sound (SoundManager::DuckMusic): the win fanfare.
    static bool DucksMusic(std::string_view effect) { return effect == Win; }

    // Every effect the game can play, each once: the moments above, then the hit sounds in material order.
    static std::vector<std::string> Effects();

    // The music tracks: the menu track first, then the level tracks.
    static constexpr std::array<std::string_view, 3> MusicTracks = {"menu", "level_1", "level_2"};
};

}  // namespace brittle
