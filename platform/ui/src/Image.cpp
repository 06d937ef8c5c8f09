/*
 * Builds the meshes of images and loads the sprites they show. PopulateMesh takes the rectangle
 * and colour from Graphic and emits a nine-slice, a partly filled shape or a plain quad, with
 * texture coordinates that run bottom up. Sprites arrive either ready made or by path through
 * Resources, which calls LoadSpriteAt once RegisterSpriteLoader has run; that looks in the sprite
 * manifest first and then for a plain picture file.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float value) {
    mFillAmount = std::clamp(value, 0.0f, 1.0f);
}

// The path is kept whatever the load returns. An empty path just clears the sprite, without asking
// Resources for anything.
void Image::SetSprite(std::string_view resourcePath) {
    mSpritePath.assign(resourcePath);
    mSprite.reset();
    if (resourcePath.empty()) return;
    mSprite = Resources::Load<Sprite>(resourcePath);
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // A sprite handed over directly has no path, so the old one must not stay behind and name a
    // different picture.
    mSpritePath.clear();
    mSprite = std::move(sprite);
}

// Takes one unit per picture pixel; without a sprite the size is left alone.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !mSprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(mSprite->image.width));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(mSprite->image.height));
}

namespace {

// The sprite's picture fitted inside r with its aspect kept, centred.
Rect Fitted(const Rect& r, const Sprite& sprite) {
    const float w = float(sprite.image.width), h = float(sprite.image.height);
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both sides: a 50 x 50 picture in a 200 x 100 rectangle gets min(4, 2)
    // = 2, so it becomes 100 x 100 with 50 free on the left and right.
    const float scale = std::min(r.width / w, r.height / h);
    const float fw = w * scale, fh = h * scale;
    return {r.x + (r.width - fw) * 0.5f, r.y + (r.height - fh) * 0.5f, fw, fh};
}

// Derives the texture coordinates from where p lies in r, so a cut shape shows its part of the
// picture unsqueezed. r must have a width and height above zero.
UiVertex At(const Rect& r, Vector2 p, const Color& c) {
    return {p, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}, c};
}

// The pie of `amount` turns from an origin, as a fan around the rectangle's centre.
void AddRadial(UiMesh& mesh, const Rect& r, float amount, int origin, bool clockwise, const Color& c) {
    const Vector2 center = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    constexpr float kPi = std::numbers::pi_v<float>;
    // Origins: bottom, right, top, left.
    const float startAngle[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
    // An origin outside 0 to 3 counts as bottom.
    const float start = startAngle[origin >= 0 && origin < 4 ? origin : 0];
    const float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
    // Finds where a ray from the centre leaves the rectangle: the nearer of the vertical and
    // horizontal sides. At angle 0 with hw 50 and hh 25, tx is 50 and ty is 1e30, so the point
    // lies 50 to the right. The 1e-6 checks avoid dividing by zero on rays along an axis.
    auto boundary = [&](float angle) {
        const float cx = std::cos(angle), cy = std::sin(angle);
        const float tx = std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e30f;
        const float ty = std::abs(cy) > 1e-6f ? hh / std::abs(cy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2(center.x + cx * t, center.y + cy * t);
    };
    // The corners met on the way, by their distance along the sweep.
    std::vector<std::pair<float, Vector2>> corners;
    const Vector2 cornerPoints[4] = {
        {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
    for (const Vector2& p : cornerPoints) {
        // Clockwise from the bottom by a quarter of a square: the lower-left corner is at -3/4 pi,
        // less the start of -1/2 pi gives -1/4 pi, negated 1/4 pi, which lies within the sweep of
        // 1/2 pi. The lower-right one comes to 7/4 pi and is left out.
        float a = std::atan2(p.y - center.y, p.x - center.x) - start;
        // Distance from the start in the direction of the sweep, in [0, 2 pi).
        if (clockwise) a = -a;
        a = std::fmod(a, 2.0f * kPi);
        if (a < 0) a += 2.0f * kPi;
        // The margins drop corners that coincide with the first or last rim point, which would
        // otherwise be in the polygon twice.
        if (a > 1e-5f && a < std::abs(sweep) - 1e-5f) corners.push_back({a, p});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<UiVertex> polygon;
    // The centre comes first, then the rim in sweep order, as a fan around the centre needs.
    polygon.push_back(At(r, center, c));
    polygon.push_back(At(r, boundary(start), c));
    for (const auto& corner : corners) polygon.push_back(At(r, corner.second, c));
    polygon.push_back(At(r, boundary(start + sweep), c));
    mesh.AddPolygon(polygon);
}

}  // namespace

// Adds at most one mesh, and none for an empty rectangle or a fill of zero. Without a sprite the
// texture is null and the shape is drawn from the colour alone.
void Image::PopulateMesh(UiDrawContext& context, std::vector<UiMesh>& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color c = drawColor();
    UiMesh mesh;
    mesh.texture = mSprite ? context.SpriteTexture(mSprite) : nullptr;

    // A sliced image whose sprite is missing or has no border falls through to the plain quad at
    // the end.
    const bool sliced = type == ImageType::Sliced && mSprite && !mSprite->border.empty();
    if (sliced) {
        const Sprite& s = *mSprite;
        const int w = s.image.width, h = s.image.height;
        const SpriteBorder& b = s.border;
        const float eps = 1e-5f;
        // The middle part in texture coordinates: with width 100, left 20 and right 30 it runs
        // from 0.2 to 0.7. Quads wholly within it, give or take rounding, are skipped below when
        // fillCenter is off.
        const float midU0 = float(b.left) / float(w), midU1 = 1.0f - float(b.right) / float(w);
        const float midV0 = float(b.top) / float(h), midV1 = 1.0f - float(b.bottom) / float(h);
        for (const SpriteQuad& q : NineSliceQuads(w, h, b, r.width, r.height)) {
            const bool middle =
                q.u0 >= midU0 - eps && q.u1 <= midU1 + eps && q.v0 >= midV0 - eps && q.v1 <= midV1 + eps;
            if (middle && !fillCenter) continue;
            // Slices are measured down from the top edge while the rectangle's y runs up: yMax
            // 100, q.y 10 and height 20 give y1 90 and y0 70.
            const float x0 = r.xMin() + q.x, x1 = x0 + q.width;
            const float y1 = r.yMax() - q.y, y0 = y1 - q.height;
            // Sprite rows run top down; texture v runs bottom up.
            mesh.AddQuad({x0, y0}, {x1, y1}, {q.u0, 1.0f - q.v1}, {q.u1, 1.0f - q.v0}, c);
        }
    } else if (type == ImageType::Filled) {
        if (preserveAspect && mSprite) r = Fitted(r, *mSprite);
        const float a = mFillAmount;
        if (a <= 0.0f) return;
        switch (fillMethod) {
            case FillMethod::Horizontal:
                // Origin 1 fills from the right, anything else from the left. With a = 0.25 and
                // width 200, the rightmost 50 units show u from 0.75 to 1: the picture is
                // uncovered, not squeezed.
                if (fillOrigin == 1) {
                    mesh.AddQuad({r.xMax() - a * r.width, r.yMin()}, {r.xMax(), r.yMax()}, {1.0f - a, 0.0f},
                                 {1.0f, 1.0f}, c);
                } else {
                    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMin() + a * r.width, r.yMax()}, {0.0f, 0.0f},
                                 {a, 1.0f}, c);
                }
                break;
            case FillMethod::Vertical:
                // Origin 1 fills from the top down, anything else from the bottom up.
                if (fillOrigin == 1) {
                    mesh.AddQuad({r.xMin(), r.yMax() - a * r.height}, {r.xMax(), r.yMax()}, {0.0f, 1.0f - a},
                                 {1.0f, 1.0f}, c);
                } else {
                    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMin() + a * r.height}, {0.0f, 0.0f},
                                 {1.0f, a}, c);
                }
                break;
            case FillMethod::Radial360:
                // A full turn needs no pie: its start and end would meet on the same ray, and a
                // plain quad covers the same area.
                if (a >= 1.0f) {
                    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0.0f, 0.0f}, {1.0f, 1.0f}, c);
                } else {
                    AddRadial(mesh, r, a, fillOrigin, fillClockwise, c);
                }
                break;
        }
    } else {
        if (preserveAspect && mSprite) r = Fitted(r, *mSprite);
        mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0.0f, 0.0f}, {1.0f, 1.0f}, c);
    }
    if (!mesh.empty()) out.push_back(std::move(mesh));
}

// ---- the sprite loader

namespace {

// tried tells a load that failed from one not yet attempted, so a missing manifest is not read and
// logged again for every sprite.
struct ManifestCache {
    std::string root;
    std::optional<SpriteManifest> manifest;
    bool tried = false;
};

// Loads the manifest on first use and again when the content root changes. The pointer leads into
// the static cache, so it must not be kept across such a change; it is null if loading failed.
const SpriteManifest* Manifest() {
    static ManifestCache cache;
    const std::string root = Resources::contentRoot().string();
    if (!cache.tried || cache.root != root) {
        cache.root = root;
        cache.tried = true;
        std::string error;
        cache.manifest.reset();
        if (auto path = Resources::ResolvePath("art/sprites.json", &error)) {
            cache.manifest = SpriteManifest::Load(path->string(), &error);
        }
        if (!cache.manifest) Log::Error("Interface art: {}", error);
    }
    return cache.manifest ? &*cache.manifest : nullptr;
}

std::shared_ptr<Sprite> LoadSpriteAt(const std::string& path) {
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is the
    // name; "a/b" gives "b". The view points into path.
    const std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
    std::string error;
    const SpriteManifest* manifest = Manifest();
    // The manifest is searched by the last part of the path alone, so the folder makes no
    // difference for sprites it lists.
    if (manifest && manifest->Find(name)) {
        const auto artDir = Resources::ResolvePath("art", &error);
        if (!artDir) return nullptr;
        std::optional<Sprite> sprite = LoadSprite(*manifest, artDir->string(), name, &error);
        if (!sprite) {
            Log::Error("Sprite \"{}\": {}", path, error);
            return nullptr;
        }
        return std::make_shared<Sprite>(std::move(*sprite));
    }
    // A picture the manifest does not list, under art/ by its whole path: drawn without borders.
    const auto file = Resources::ResolvePath("art/" + path + ".png", &error);
    // Also reached when there is no manifest at all, so plain pictures still load then.
    if (!file || !std::filesystem::exists(*file)) {
        Log::Error("Sprite \"{}\": no picture of that name in the interface art", path);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->file = file->string();
    if (!LoadImageFile(sprite->file, sprite->image, &error)) {
        Log::Error("Sprite \"{}\": {}", path, error);
        return nullptr;
    }
    return sprite;
}

}  // namespace

// Has to run before sprites are set by path, as Image::SetSprite relies on this loader through
// Resources::Load.
void RegisterSpriteLoader() {
    Resources::RegisterLoader<Sprite>(&LoadSpriteAt);
}

}  // namespace engine::ui
