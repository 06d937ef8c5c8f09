/*
 * Reads a JSON manifest of sprite sizes and borders, loads images against it and cuts an image
 * into nine-slice quads. Parse rejects the whole manifest at the first bad entry, and LoadSprite
 * refuses an image whose size differs from its entry. The borders of a loaded sprite therefore fit
 * its image, which keeps the texture cuts of NineSliceQuads in order. Failures return nullopt,
 * with the reason going to the optional error pointer.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"

namespace engine {

// Corners keep one target unit per image pixel, edges stretch in one direction and the centre in
// both. Rows start at the top border.
std::vector<SpriteQuad> NineSliceQuads(int imageWidth, int imageHeight, const SpriteBorder& border,
                                       float targetWidth, float targetHeight) {
    std::vector<SpriteQuad> quads;
    if (imageWidth <= 0 || imageHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return quads;
    // Columns and rows: positions in the target and in the image.
    auto cuts = [](float first, float last, float target, int image, float* pos, float* tex) {
        float scale = 1;
        // Borders too large for the target shrink in proportion: 30 and 10 in a target of 20 scale
        // by 0.5, so both inner cuts land on 15 and the middle vanishes.
        if (first + last > target && first + last > 0) scale = target / (first + last);
        pos[0] = 0;
        pos[1] = first * scale;
        pos[2] = target - last * scale;
        pos[3] = target;
        tex[0] = 0;
        // The texture cuts are not scaled, so a shrunken corner still shows the whole corner of
        // the image.
        tex[1] = first / float(image);
        tex[2] = 1 - last / float(image);
        tex[3] = 1;
    };
    float xs[4], us[4], ys[4], vs[4];
    cuts(float(border.left), float(border.right), targetWidth, imageWidth, xs, us);
    cuts(float(border.top), float(border.bottom), targetHeight, imageHeight, ys, vs);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = xs[column + 1] - xs[column], h = ys[row + 1] - ys[row];
            // Drops cells with no area, such as those of a zero border, so there can be fewer than
            // nine quads; without borders there is just one.
            if (w <= 0 || h <= 0) continue;
            quads.push_back({xs[column], ys[row], w, h, us[column], vs[row], us[column + 1], vs[row + 1]});
        }
    }
    return quads;
}

std::optional<SpriteManifest> SpriteManifest::Parse(std::string_view json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SpriteManifest> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string parseError;
    const JsonNode root = JsonNode::Parse(json, &parseError);
    // A root of no kind takes the parser's own message; other non-objects did parse but have the
    // wrong type.
    if (!root.IsObject()) return fail(root.IsNone() ? parseError : "the manifest is not a JSON object");
    SpriteManifest manifest;
    const auto names = root.MemberNames();
    for (const std::string& name : names) {
        const JsonNode entry = root[name];
        SpriteInfo info;
        info.name = name;
        info.width = entry["width"].AsInt();
        info.height = entry["height"].AsInt();
        info.border = {entry["left"].AsInt(), entry["right"].AsInt(), entry["top"].AsInt(),
                       entry["bottom"].AsInt()};
        const SpriteBorder& b = info.border;
        if (info.width <= 0 || info.height <= 0)
            return fail("sprite " + name + ": width and height must be positive");
        // Borders that add up to exactly the full size are allowed and leave no middle in the
        // image.
        if (b.left < 0 || b.right < 0 || b.top < 0 || b.bottom < 0 || b.left + b.right > info.width ||
            b.top + b.bottom > info.height)
            return fail("sprite " + name + ": the nine-slice borders do not fit the sprite");
        manifest.mSprites.push_back(std::move(info));
    }
    return manifest;
}

std::optional<SpriteManifest> SpriteManifest::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string why;
    // The reason is collected locally so that the path can be put in front of it.
    auto manifest = Parse(text.str(), &why);
    if (!manifest && error) *error = path + ": " + why;
    return manifest;
}

std::optional<Sprite> LoadSprite(const SpriteManifest& manifest, const std::string& artDir,
                                 std::string_view name, std::string* error) {
    const SpriteInfo* info = manifest.Find(name);
    if (!info) {
        if (error) *error = "sprite " + std::string(name) + ": not in the sprite manifest";
        return std::nullopt;
    }
    const std::string path = artDir + "/" + info->name + ".png";
    Sprite sprite{info->name, {}, info->border, path};
    if (!LoadImageFile(path, sprite.image, error)) return std::nullopt;
    // The borders count pixels of the size in the manifest, so on an image of another size they
    // would cut in the wrong places.
    if (sprite.image.width != info->width || sprite.image.height != info->height) {
        if (error)
            *error = path + ": " + std::to_string(sprite.image.width) + " x " +
                     std::to_string(sprite.image.height) + " pixels, the sprite manifest says " +
                     std::to_string(info->width) + " x " + std::to_string(info->height);
        return std::nullopt;
    }
    return sprite;
}

// Returns the first match. The pointer leads into mSprites, so it must not outlive the manifest or
// a change to that list.
const SpriteInfo* SpriteManifest::Find(std::string_view name) const {
    for (const SpriteInfo& s : mSprites)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
