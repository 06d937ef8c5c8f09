// brittle_sfx OUTPUT_DIR: writes every sound effect to OUTPUT_DIR/sounds/<name>.wav and every music loop to
// OUTPUT_DIR/music/<name>.wav (16-bit mono; effects at 44.1 kHz, music at 22.05 kHz). The output depends on
// nothing but this program: every random choice comes from a fixed seed.

#include <cstdio>
#include <string>

#include "Effects.h"
#include "Master.h"
#include "Music.h"

namespace {
// Peak ceiling of every file, dBFS: headroom for resampling and the mixer.
constexpr double kCeilingDb = -1.0;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brittle_sfx OUTPUT_DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    for (const sfx::EffectRecipe& e : sfx::Effects()) {
        sfx::Buffer b = e.render();
        sfx::Master(b, e.targetRmsDb, kCeilingDb);
        ok = sfx::WriteWav(root + "/sounds/" + e.name + ".wav", b) && ok;
    }
    for (const sfx::MusicRecipe& m : sfx::MusicTracks()) {
        sfx::Buffer b = m.render();
        sfx::Master(b, sfx::kMusicDb, kCeilingDb);
        ok = sfx::WriteWav(root + "/music/" + m.name + ".wav", b, sfx::kMusicRate) && ok;
    }
    return ok ? 0 : 1;
}
