#pragma once
// The game's music: short loops (a chord progression on a pad, a bass line, a soft lead, and for the level
// tracks an arpeggio and light drums). Every voice is mixed into a circular buffer one loop long, and every
// filter and echo runs round the loop until it is in its steady state, so the end of the file flows into
// its start without a seam.

#include <string>
#include <vector>

#include "Dsp.h"

namespace sfx {

struct MusicRecipe {
    std::string name;  // file name without ".wav", as the game asks for it under "Music/"
    Buffer (*render)();
};

const std::vector<MusicRecipe>& MusicTracks();

// Loudness the tracks are mastered to (active-part RMS, dBFS): under the effects so they stay on top.
constexpr double kMusicDb = -21.0;

}  // namespace sfx
