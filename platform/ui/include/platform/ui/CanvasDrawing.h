#pragma once
// Drawing the canvases: every visible graphic of a canvas becomes overlay batches of the frame
// (platform/render/Frame.h): vertices in screen pixels from the bottom-left, consecutive graphics with the
// same texture and clip sharing one batch, in the canvas's draw order (Canvas.h). Colours are the graphics'
// draw colours with the canvas groups' alpha multiplied in; graphics whose alpha comes to 0, or whose
// rectangle has no area, draw nothing.
//
// Textures come from the renderer given: one per sprite picture, made the first time it is drawn and kept
// while the picture lives (a picture read from a file lets go of its pixels then: Sprite.h); one Alpha8
// texture per glyph atlas page, of which only the changed part is uploaded (all of it after the page grew).
// With the null renderer (headless runs) the batches are built all the same, so tests can read them.
//
// Canvases hook themselves into the render system (SceneRenderSystem's overlay providers) when they are
// enabled (or in their next LateUpdate, when the render system came later), at their sortingOrder, and out
// when disabled; with no render system installed they draw nowhere, and BuildBatches still builds what they
// would draw.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMesh.h"

namespace engine::ui {

class Canvas;

// What a graphic may ask for while it makes its mesh. Valid during the call only.
class UiDrawContext {
public:
    explicit UiDrawContext(Renderer& renderer) : mRenderer(&renderer) {}

    // The texture of a sprite's picture (null when it cannot be made: the image draws white).
    const Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite);
    // The texture of a glyph atlas page, uploaded if it changed.
    const Texture* AtlasTexture(int page);
    // Screen pixels per local unit of the graphic being drawn (canvas scale x its scale).
    float pixelsPerUnit = 1.0f;
    // Screen position (pixels) of the graphic's local origin, for snapping text to whole pixels.
    Vector2 screenOrigin{0.0f};
    // Whether the graphic is drawn axis-aligned and unprojected (text snaps to whole pixels only then).
    bool axisAligned = true;

    // Starts a frame: textures replaced during the previous frame are let go now (batches of that frame may
    // still have pointed at them), and textures of sprites that are gone are dropped.
    void BeginFrame(int64_t frame);

    Renderer& renderer() const { return *mRenderer; }
    // The renderer's frame count when the context last drew (tells a new renderer at the same address apart).
    long long lastRendererFrames = 0;

private:
    Renderer* mRenderer;
    struct SpriteTex {
        std::weak_ptr<const Sprite> sprite;
        std::shared_ptr<Texture> texture;
    };
    std::unordered_map<const Sprite*, SpriteTex> mSprites;
    std::vector<std::shared_ptr<Texture>> mAtlasPages;
    std::vector<std::shared_ptr<Texture>> mRetired;
    int64_t mFrame = -1;
};

class CanvasDrawing {
public:
    // Appends the batches of one root canvas (its layout is brought up to date first).
    static void BuildBatches(Canvas& canvas, UiDrawContext& context, std::vector<OverlayBatch>& out);
    // The shared context of a renderer (the one the canvases' overlay providers draw with).
    static UiDrawContext& ContextFor(Renderer& renderer);
    // Forgets every shared context (the renderer is going away).
    static void ResetContexts();

    // A canvas hooks itself into the current render system (nothing without one) and out again.
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
};

}  // namespace engine::ui
