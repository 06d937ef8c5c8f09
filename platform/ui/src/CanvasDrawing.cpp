/*
 * Turns a canvas tree into overlay batches and keeps the textures they draw with, in one context
 * per renderer. Registering a canvas installs a callback on the scene render system, which builds
 * that canvas's batches when a frame is put together. Building lays out the tree, then the texts,
 * and then merges the meshes of neighbouring graphics that share texture, scissor and distance
 * field spread. Batches hold raw texture pointers, so a replaced texture is kept in the context
 * until a later frame begins.
 */
#include "platform/ui/CanvasDrawing.h"

#include <algorithm>
#include <cmath>

#include "CanvasWalk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"

namespace engine::ui {

// ---- the draw context

namespace {

// A texture of a sprite's picture. A picture from a file gives its pixels up once the texture has them (the
// driver keeps its own copy), and they are read from the file again for the next renderer that asks: one
// that the file no longer gives at the sprite's size draws white, with one error line.
std::shared_ptr<Texture> MakeSpriteTexture(Renderer& renderer, const Sprite& sprite) {
    if (sprite.image.pixels.empty() && !sprite.file.empty()) {
        Image again;
        std::string error;
        // A size mismatch is written to the string the loader was given, so the one check below
        // handles it too.
        if (LoadImageFile(sprite.file, again, &error) &&
            (again.width != sprite.image.width || again.height != sprite.image.height))
            error = sprite.file + ": " + std::to_string(again.width) + " x " + std::to_string(again.height) +
                    " pixels, the sprite was " + std::to_string(sprite.image.width) + " x " +
                    std::to_string(sprite.image.height);
        if (!error.empty()) {
            Log::Error("Sprite \"{}\": {}", sprite.name, error);
            return nullptr;
        }
        return renderer.CreateTexture(again, TextureFilter::Bilinear);
    }
    std::shared_ptr<Texture> texture = renderer.CreateTexture(sprite.image, TextureFilter::Bilinear);
    // Swapping with a temporary frees the memory, where clear() would keep the capacity. It
    // happens only when the texture exists and there is a file to read the pixels from again.
    if (texture && !sprite.file.empty()) std::vector<uint8_t>().swap(sprite.image.pixels);
    return texture;
}

}  // namespace

const Texture* UiDrawContext::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || sprite->image.Empty()) return nullptr;
    auto it = mSprites.find(sprite.get());
    // The map is keyed by address, and a new sprite can sit where a dead one was, so the weak
    // reference must still lead to this very sprite. A null texture is cached as well, which keeps
    // a failed load from being tried and logged again every frame.
    if (it != mSprites.end() && it->second.sprite.lock() == sprite) return it->second.texture.get();
    std::shared_ptr<Texture> texture = MakeSpriteTexture(*mRenderer, *sprite);
    if (it != mSprites.end()) mRetired.push_back(std::move(it->second.texture));
    mSprites[sprite.get()] = {sprite, texture};
    return texture.get();
}

const Texture* UiDrawContext::AtlasTexture(int page) {
    GlyphAtlas& atlas = UiFonts::Atlas();
    if (page < 0 || page >= atlas.pageCount()) return nullptr;
    // Resizing comes before the reference into the vector is taken below, since it can move the
    // elements.
    if (int(mAtlasPages.size()) < atlas.pageCount()) mAtlasPages.resize(size_t(atlas.pageCount()));
    const AtlasPage& p = atlas.page(page);
    std::shared_ptr<Texture>& texture = mAtlasPages[size_t(page)];
    if (!texture || texture->Width() != p.width || texture->Height() != p.height) {
        TextureDesc desc;
        desc.width = p.width;
        desc.height = p.height;
        desc.format = TextureFormat::Alpha8;
        // Glyphs are drawn pixel for pixel; bilinear keeps scaled or rotated text smooth and costs nothing
        // when texels land on pixels.
        desc.filter = TextureFilter::Bilinear;
        if (texture) mRetired.push_back(std::move(texture));
        texture = mRenderer->CreateTexture(desc, p.pixels.data());
        atlas.ClearDirty(page);
    } else if (p.dirty && !p.dirtyRect.empty()) {
        const AtlasRect& d = p.dirtyRect;
        // Page rows are p.width bytes apart, while the update gets rows packed at the rectangle's
        // own width. A 10 x 12 change makes 120 bytes, with row 3 starting at byte 30.
        std::vector<uint8_t> region(size_t(d.width) * size_t(d.height));
        for (int row = 0; row < d.height; ++row) {
            const uint8_t* src = p.pixels.data() + size_t(d.y + row) * size_t(p.width) + size_t(d.x);
            std::copy(src, src + d.width, region.begin() + ptrdiff_t(row) * d.width);
        }
        texture->Update(d.x, d.y, d.width, d.height, region.data());
        atlas.ClearDirty(page);
    }
    return texture.get();
}

void UiDrawContext::BeginFrame(int64_t frame) {
    // Every canvas built in a frame calls this, and only the first call may do the work. Clearing
    // mRetired again would free textures that batches of earlier canvases still point to.
    if (frame == mFrame) return;
    mFrame = frame;
    mRetired.clear();
    UiFonts::Atlas().BeginFrame(frame);
    std::erase_if(mSprites, [](const auto& entry) { return entry.second.sprite.expired(); });
    // The atlas was cleared (fewer pages than textures): its textures are stale.
    const int pages = UiFonts::Atlas().pageCount();
    if (int(mAtlasPages.size()) > pages) mAtlasPages.resize(size_t(pages));
}

// ---- batches

namespace {

Color32 ToColor32(const Color& c) {
    // Rounds to the nearest step after clamping: 0.5 becomes 127.5 and then 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::optional<PixelRect> ToPixels(const std::optional<Rect>& clip) {
    if (!clip) return std::nullopt;
    // The clip is rounded outward so that partly covered pixels stay visible: x from 10.4 to 20.2
    // becomes 10 to 21, a width of 11. No clip at all stays nullopt, which differs from an empty
    // one.
    const int x0 = int(std::floor(clip->xMin())), y0 = int(std::floor(clip->yMin()));
    const int x1 = int(std::ceil(clip->xMax())), y1 = int(std::ceil(clip->yMax()));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void CanvasDrawing::BuildBatches(Canvas& canvas, UiDrawContext& context, std::vector<OverlayBatch>& out) {
    // The order matters: the frame stamp must reach the atlas before texts ask for glyphs, and the
    // layout must be done before rectangles and scales are read.
    context.BeginFrame(Time::frameCount());
    canvas.UpdateLayout();
    std::vector<GraphicEntry> entries;
    CollectGraphics(canvas, entries);

    const bool projected = canvas.usesCamera();
    const float canvasScale = canvas.transform().lossyScale().x;
    auto pixelsPerUnit = [&](const RectTransform& rt) {
        // Dividing by the canvas's own scale leaves the graphic's scale relative to the canvas, so
        // the world units of a camera canvas cancel out. A graphic at half scale on a canvas with
        // factor 1.5 gets 0.75 pixels per unit.
        return canvasScale != 0 ? rt.lossyScale().x / canvasScale * canvas.scaleFactor()
                                : canvas.scaleFactor();
    };
    // Texts first: laying one out may grow an atlas page, which would move the uv rects of texts already
    // turned into triangles.
    for (const GraphicEntry& entry : entries) {
        if (auto* text = dynamic_cast<Text*>(entry.graphic)) {
            if (RectTransform* rt = text->rectTransform()) text->LayoutAt(pixelsPerUnit(*rt));
        }
    }

    // Batches before this index were in the list already, and this canvas never adds to them.
    const size_t first = out.size();
    std::vector<UiMesh> meshes;
    for (const GraphicEntry& entry : entries) {
        Graphic* graphic = entry.graphic;
        RectTransform* rt = graphic->rectTransform();
        if (!rt || entry.alpha <= 0.0f || graphic->drawColor().a <= 0.0f) continue;
        const Rect r = rt->rect();
        if (r.width <= 0 || r.height <= 0) continue;
        const std::optional<PixelRect> scissor = ToPixels(entry.clip);
        if (scissor && (scissor->width == 0 || scissor->height == 0)) continue;

        const Quaternion rotation = rt->rotation();
        context.pixelsPerUnit = pixelsPerUnit(*rt);
        // w is the cosine of half the angle, and q and -q are the same rotation, so both 1 and -1
        // mean unrotated. A quarter turn does not count as aligned here.
        context.axisAligned = !projected && std::abs(std::abs(rotation.w) - 1.0f) < 1e-6f;
        const Vector3 origin = canvas.WorldToScreenPoint(rt->position());
        context.screenOrigin = {origin.x, origin.y};
        meshes.clear();
        graphic->PopulateMesh(context, meshes);

        const Matrix4& toWorld = rt->localToWorldMatrix();
        for (const UiMesh& mesh : meshes) {
            if (mesh.empty()) continue;
            // Only the last batch is tried, because joining an earlier one would change what is
            // drawn on top. Textures A, B, A therefore make three batches.
            OverlayBatch* batch = out.size() > first ? &out.back() : nullptr;
            if (!batch || batch->texture != mesh.texture || batch->scissor != scissor ||
                batch->distanceFieldSpread != mesh.distanceFieldSpread) {
                out.emplace_back();
                batch = &out.back();
                batch->texture = mesh.texture;
                batch->scissor = scissor;
                batch->distanceFieldSpread = mesh.distanceFieldSpread;
            }
            // Mesh indices start at 0 for each mesh, so they are shifted by the vertices already
            // present: after one quad, 0 to 3 become 4 to 7.
            const auto base = uint32_t(batch->vertices.size());
            for (const UiVertex& v : mesh.vertices) {
                const Vector4 world = toWorld * Vector4(v.position, 0.0f, 1.0f);
                const Vector3 screen = canvas.WorldToScreenPoint(Vector3(world));
                Color c = v.color;
                // The entry's alpha is applied here, per vertex, so graphics of different alpha
                // can still share a batch.
                c.a *= entry.alpha;
                batch->vertices.push_back({{screen.x, screen.y}, v.uv, ToColor32(c)});
            }
            for (uint32_t index : mesh.indices) batch->indices.push_back(base + index);
        }
    }
}

namespace {

struct Contexts {
    // Held by pointer so that a context keeps its address when the list grows, as ContextFor hands
    // out references.
    std::vector<std::unique_ptr<UiDrawContext>> list;
};

Contexts& AllContexts() {
    static Contexts contexts;
    return contexts;
}

}  // namespace

UiDrawContext& CanvasDrawing::ContextFor(Renderer& renderer) {
    auto& list = AllContexts().list;
    const long long frames = renderer.Stats().frames;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&(*it)->renderer() != &renderer) continue;
        // A renderer's frame count is expected only to rise. If 500 was stored and it now reports
        // 3, the context is dropped and a new one is made below.
        if (frames < (*it)->lastRendererFrames) {
            // Another renderer at the address of one that is gone: its textures are not this one's.
            list.erase(it);
            break;
        }
        (*it)->lastRendererFrames = frames;
        return **it;
    }
    list.push_back(std::make_unique<UiDrawContext>(renderer));
    list.back()->lastRendererFrames = frames;
    return *list.back();
}

void CanvasDrawing::ResetContexts() {
    // References obtained from ContextFor are invalid after this, and the next call makes a new
    // context.
    AllContexts().list.clear();
}

void CanvasDrawing::Register(Canvas& canvas) {
    SceneRenderSystem* system = SceneRenderSystem::Current();
    // A nonzero id means already registered, which makes repeated calls harmless. With no render
    // system nothing happens, and LateUpdate tries again.
    if (!system || canvas.mOverlayId != 0) return;
    Ref<Canvas> ref(&canvas);
    canvas.mOverlayId = system->AddOverlayProvider(canvas.sortingOrder, [ref, system](FrameDesc& frame) {
        Canvas* c = ref.Get();
        // Tested at each call, because a canvas can be moved under another one after registering.
        // Nested canvases register as well but return here, leaving only the root to build
        // batches.
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
        BuildBatches(*c, ContextFor(system->renderer()), frame.overlays);
    });
    canvas.mOverlaySortOrder = canvas.sortingOrder;
    canvas.mOverlaySystem = system;
}

void CanvasDrawing::Unregister(Canvas& canvas) {
    if (canvas.mOverlayId == 0) return;
    SceneRenderSystem* system = SceneRenderSystem::Current();
    // The id has meaning only in the system that gave it out. If another system is current,
    // nothing is removed from it and just the canvas's own record is reset.
    if (system && system == canvas.mOverlaySystem) system->RemoveOverlayProvider(canvas.mOverlayId);
    canvas.mOverlayId = 0;
    canvas.mOverlaySystem = nullptr;
}

}  // namespace engine::ui
