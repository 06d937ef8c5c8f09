#pragma once
// The start-up check of every file the game draws or plays, before the first scene: the fonts of both text
// styles, every interface sprite of the art manifest, every sound effect and music track the game can play,
// and the glow's shaders (built by the renderer, or checked as text by the null one). Each fault is one line
// naming the file and what is wrong; the program then ends with status 2 instead of showing no text, no
// picture or silence later:
//   fonts/NotoSans-Bold.ttf: is not a font FreeType can read
//   art/icon_coin.png: ...

#include <string>
#include <vector>

namespace engine {
class Renderer;
}

namespace brittle {

// Every problem, one line each; empty when all is sound. The renderer keeps the shaders it built.
std::vector<std::string> CheckAssets(engine::Renderer& renderer);

}  // namespace brittle
