#pragma once
// The render system (frame step 8): each frame it describes the scene to the installed renderer (GL, or the
// null renderer of headless runs) and shows the result.
//
// The frame's description, built anew every frame:
//   screen      Screen::width() x Screen::height() pixels
//   cameras     every enabled Camera, in drawing order, each with its image effects
//   light       the first enabled Light (none: intensity 0, ambient light only)
//   ambient     RenderSettings::ambientLight
//   items       every enabled MeshRenderer with a mesh, on a layer some camera draws, in enabling order
//   particles   every enabled ParticleEffect with particles alive, on a layer some camera draws
//   overlays    what the overlay providers append, in increasing sort order (equal orders: registration
//               order); the interface layer registers one per canvas
// Then the renderer draws it; a screenshot due in this frame is read and written; then the present hook
// shows the frame (the window's buffer swap).
//
// Everything the description points at (meshes, materials, textures) is held until the next frame is built,
// so lastFrame() can be read safely between frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Systems.h"
#include "platform/render/Frame.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

class SceneRenderSystem final : public RenderSystem {
public:
    explicit SceneRenderSystem(std::unique_ptr<Renderer> renderer);
    ~SceneRenderSystem() override;

    // The render system of the current engine, or nullptr (no engine, or none installed).
    static SceneRenderSystem* Current();

    Renderer& renderer() const { return *mRenderer; }

    void Render() override;
    // The description of the scene as it is now (Render builds and draws this).
    void BuildFrame(FrameDesc& frame);
    const FrameDesc& lastFrame() const { return mFrame; }

    // Runs after every frame is drawn (and a due screenshot read): the window shows the frame.
    void SetPresent(std::function<void()> present) { mPresent = std::move(present); }

    // Overlay providers append their batches to the frame (pixels from the bottom-left of the screen); a
    // provider must keep the textures it names alive until the next frame. Returns an id for removal.
    using OverlayProvider = std::function<void(FrameDesc& frame)>;
    int AddOverlayProvider(int sortOrder, OverlayProvider provider);
    void RemoveOverlayProvider(int id);

    // Writes a PNG of one frame: the frame of that number (Time::frameCount()), or, with none, the last frame
    // of the run (the first frame drawn after the engine was asked to quit). One request at a time.
    void RequestScreenshot(std::string path, std::optional<int64_t> frame);
    bool screenshotPending() const { return !mScreenshotPath.empty(); }
    bool screenshotWritten() const { return mScreenshotWritten; }
    // Why the screenshot could not be taken or written; empty otherwise. Not logged: the caller reports it.
    const std::string& screenshotError() const { return mScreenshotError; }

private:
    struct Overlay {
        int id;
        int sortOrder;
        OverlayProvider provider;
    };
    void TakeScreenshotIfDue();

    std::unique_ptr<Renderer> mRenderer;
    FrameDesc mFrame;
    std::vector<std::shared_ptr<const void>> mHeld;  // what mFrame points at
    std::shared_ptr<Material> mDefaultMaterial;
    std::function<void()> mPresent;
    std::vector<Overlay> mOverlays;
    int mNextOverlayId = 1;
    std::string mScreenshotPath;
    std::optional<int64_t> mScreenshotFrame;
    bool mScreenshotWritten = false;
    std::string mScreenshotError;
};

}  // namespace engine
