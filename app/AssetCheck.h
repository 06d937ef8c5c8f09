#pragma once
// The start-up check of every file the game draws or plays, before the first scene: the fonts of both text
// styles, every interface sprite of the art manifest, every sound effect and music track the game can play,
// and the glow's shaders. Each fault is one line naming the file and what is wrong; the program then ends
// with status 2 instead of showing no text, no picture or silence later:
//   fonts/NotoSans-Bold.ttf: is not a font FreeType can read
//   art/icon_coin.png: ...
//
// CheckAssets reads files under the content root only and may run on any thread (the start-up runs it on a
// worker while the window opens); the fonts it opens are the ones the interface then draws with, so they are
// opened once per run. The glow's shaders are checked as text there and built by the renderer later
// (BuildGlowShaders, main thread).

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text/FontSet.h"

namespace engine {
class Renderer;
}

namespace brittle {

struct CheckedAssets {
    std::vector<std::string> problems;        // one line each; empty when all is sound
    std::optional<engine::FontSet> fonts[2];  // regular, bold: those that are sound

    // Gives the interface the fonts (main thread, when there are no problems).
    void InstallFonts();
};

CheckedAssets CheckAssets();

// Builds the glow's shaders with the renderer, which keeps them: a fault is one line naming the file, as
// above; empty when they build.
std::vector<std::string> BuildGlowShaders(engine::Renderer& renderer);

}  // namespace brittle
