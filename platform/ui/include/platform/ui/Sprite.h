#pragma once
// Sprite metadata: the nine-slice borders of the interface art and the manifest (art/sprites.json) that
// lists every sprite with its pixel size and borders, plus the geometry of a nine-sliced sprite.
//
// Nine-slice: the borders (left, right, top, bottom, in pixels of the image) are kept at their size while
// the middle stretches, so one rounded panel image serves every panel size. When the target is smaller
// than two opposite borders, both borders shrink in proportion.
//
// The pictures themselves are engine::Image (RGBA8, platform/render/Image.h), the one CPU image type of
// the engine; a Sprite is such a picture with its name and borders.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"

namespace engine {

struct SpriteBorder {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool empty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct SpriteInfo {
    std::string name;  // file name without ".png"
    int width = 0;
    int height = 0;
    SpriteBorder border;
};

// One piece of a sprite drawn into a rectangle: pixels from the rectangle's top-left (y down), and the
// normalized uv rect in the image ((0, 0) at the image's first row).
struct SpriteQuad {
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The quads that draw an image of imageWidth x imageHeight with these borders into a target rectangle:
// nine pieces, fewer where a border is 0 or the middle has no size. No borders: one quad.
std::vector<SpriteQuad> NineSliceQuads(int imageWidth, int imageHeight, const SpriteBorder& border,
                                       float targetWidth, float targetHeight);

// The manifest, a JSON object whose members are sprite names:
//   {"panel_window": {"width": 256, "height": 256, "left": 88, "right": 88, "top": 88, "bottom": 88}, ...}
// Borders are optional (0). A border that does not fit its image is a content fault.
class SpriteManifest {
public:
    // Nothing on failure, with one clear line in error (the file, the sprite and what is wrong).
    static std::optional<SpriteManifest> Parse(std::string_view json, std::string* error = nullptr);
    static std::optional<SpriteManifest> Load(const std::string& path, std::string* error = nullptr);

    const SpriteInfo* Find(std::string_view name) const;
    const std::vector<SpriteInfo>& sprites() const { return mSprites; }

private:
    std::vector<SpriteInfo> mSprites;  // in manifest order
};

// A picture read from a file keeps its pixels only until a renderer has them in a texture: the interface's
// drawing (UiDrawContext) lets go of them then, and reads the file again should another renderer ask.
// Its size stays. A picture made in the run (no file) keeps its pixels.
struct Sprite {
    std::string name;
    mutable Image image;  // mutable for the pixels alone, let go of once they are uploaded
    SpriteBorder border;
    std::string file;  // the picture file the pixels came from; empty for one made in the run
};

// Reads <artDir>/<name>.png for a sprite of the manifest. Nothing on failure, with the reason in error: a
// name the manifest does not list, a file that cannot be read, or a picture whose size is not the
// manifest's (the borders would cut it in the wrong places).
std::optional<Sprite> LoadSprite(const SpriteManifest& manifest, const std::string& artDir,
                                 std::string_view name, std::string* error = nullptr);

}  // namespace engine
