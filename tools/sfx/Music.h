#pragma once
// The game's music: loops of 16 bars, each with two sections (a theme and its variation, then a middle part
// on other chords that leads back into the theme) and an arrangement that thins and fills bar by bar: a
// chord progression on a pad, a bass line, a soft lead, and an arpeggio and light drums where the
// arrangement has them. Every voice is mixed into a circular buffer one loop long, and every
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

// The tracks' sample rate: half the effects', which keeps the download small (a phone's speaker plays
// nothing above it that the tracks would miss); the mixer converts them to the device's rate on loading.
constexpr int kMusicRate = kRate / 2;

// Loudness the tracks are mastered to (active-part RMS, dBFS): 6 dB under the hits and 8 under the
// level's moments, a backdrop the effects stand out of.
constexpr double kMusicDb = -24.0;

}  // namespace sfx
