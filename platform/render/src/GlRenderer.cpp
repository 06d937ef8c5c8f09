// The OpenGL renderer: OpenGL 3.3 core, keeping to what OpenGL ES 3.0 also has (no polygon modes, no border
// clamping, no fixed function), so the same code serves a phone's ES 3.0 context.
//
// State contract: every pass sets the state it relies on (framebuffer, viewport, scissor, depth, blending,
// culling); nothing is assumed from an earlier pass or from outside the renderer.
//
// A frame: the shadow pass (GlShadowPass), then each camera in draw order (GlScenePass, with its particles,
// GlParticles, and its image effects, GlImageEffects), then the interface (GlOverlays), all drawing through
// the device (GlDevice: programs, state, uniforms, frames in flight, read-back).

#include <SDL2/SDL.h>

#include <vector>

#include "GlBatches.h"
#include "GlDevice.h"
#include "GlImageEffects.h"
#include "GlOverlays.h"
#include "GlParticles.h"
#include "GlResources.h"
#include "GlScenePass.h"
#include "GlShadowPass.h"
#include "GlWarmUp.h"
#include "platform/core/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

using namespace gl;

// The parts below hold references to one another and to the shared mStats, so each must be
// declared after those it is given. CreateGlRenderer hands out an instance only once Init has
// succeeded.
class GlRenderer final : public Renderer {
public:
    bool Init(std::string* error, const GlRendererOptions& options);

    std::shared_ptr<Mesh> CreateMesh(const MeshData& data) override;
    std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, const void* pixels) override;
    std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height, bool depth,
                                                       TextureFilter filter) override;
    bool RegisterShader(const ShaderSource& source, std::string* error) override {
        return mDevice.RegisterShader(source, error);
    }
    bool HasShader(const std::string& name) const override { return mDevice.HasShader(name); }
    void Render(const FrameDesc& frame) override;
    // Only records the request; Render carries it out, since the warm-up needs a frame to work
    // from.
    void WarmUp() override { mWarmUpDue = true; }
    bool BuildDeferred(std::string* error) override { return mDevice.BuildDeferred(error); }
    bool ReadPixels(Image& out, std::string* error) override {
        return mDevice.ReadScreen(mScreenWidth, mScreenHeight, out, error);
    }
    bool ReadPixels(const RenderTexture& texture, Image& out, std::string* error) override {
        return mDevice.ReadTexture(texture, out, error);
    }
    bool IsNull() const override { return false; }

private:
    using Renderer::CreateTexture;

    void RenderCamera(const FrameDesc& frame, const CameraDesc& camera);

    // Declared in the order they are made; the device goes last, its token with it.
    GlDevice mDevice{mStats};
    GlBatches mBatches;
    GlShadowPass mShadows{mDevice, mBatches, mStats};
    GlParticles mParticles{mDevice, mStats};
    GlScenePass mScene{mDevice, mBatches, mParticles, mStats};
    GlImageEffects mEffects{mDevice, mStats};
    GlOverlays mOverlays{mDevice, mStats};
    GlWarmUp mWarmUp{mDevice, mParticles};
    // Set by WarmUp and cleared by Render after the run, so several requests before that make one
    // warm-up.
    bool mWarmUpDue = false;
    // Size of the last frame that had one. ReadPixels reads the screen at this size, which is 0 by
    // 0 until such a frame has been rendered.
    int mScreenWidth = 0, mScreenHeight = 0;
};

// The device comes first because the other parts are built on it. On failure the object is not
// usable and the caller drops it.
bool GlRenderer::Init(std::string* error, const GlRendererOptions& options) {
    if (!mDevice.Init(error, options)) return false;
    mParticles.Init();
    mOverlays.Init();
    // Index buffer bindings are stored in the bound vertex array, so none may stay bound for later
    // setup to alter.
    glBindVertexArray(0);
    mShadows.Init();
    // Checked once for all the setup above; an error raised by any of those steps is still pending
    // here.
    GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        if (error) *error = fmt::format("OpenGL error 0x{:x} while setting up the renderer", glError);
        return false;
    }
    return true;
}

std::shared_ptr<Mesh> GlRenderer::CreateMesh(const MeshData& data) {
    std::string error;
    // Data that fails the check never reaches GL: the reason is logged and the caller gets null,
    // which it has to handle.
    if (!CheckMeshData(data, &error)) {
        Log::Error("Renderer: {}", error);
        return nullptr;
    }
    return std::make_shared<GlMesh>(data, MeshBounds(data), mDevice.Token());
}

std::shared_ptr<Texture> GlRenderer::CreateTexture(const TextureDesc& desc, const void* pixels) {
    // Both limits are inclusive: 8192 by 1 passes, while 8193 by 1 or 0 by 64 is logged and gives
    // null.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 8192 || desc.height > 8192) {
        Log::Error("Renderer: texture size {}x{} is not drawable", desc.width, desc.height);
        return nullptr;
    }
    return std::make_shared<GlTexture>(desc, pixels, mDevice.Token());
}

std::shared_ptr<RenderTexture> GlRenderer::CreateRenderTexture(int width, int height, bool depth,
                                                               TextureFilter filter) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Renderer: render texture size {}x{} is not drawable", width, height);
        return nullptr;
    }
    TextureDesc desc{width, height, TextureFormat::Rgba8, filter, TextureWrap::Clamp};
    auto texture = std::make_shared<GlRenderTexture>(desc, depth, mDevice.Token());
    // Whether a framebuffer is complete is known only after making it; returning null here also
    // releases the texture just made.
    if (!texture->Complete()) {
        Log::Error("Renderer: render texture {}x{} is not complete on this GPU", width, height);
        return nullptr;
    }
    return texture;
}

void GlRenderer::Render(const FrameDesc& frame) {
    // The frame number has to outlive the reset of the counters, because the scratch texture pool
    // and the batches are aged by it.
    long long frames = mStats.frames + 1;
    mStats = RenderStats{};
    mStats.frames = frames;
    // Such a frame still counts, but it returns before the EndFrame calls, so nothing is freed,
    // and ReadPixels keeps the previous size.
    if (frame.screenWidth <= 0 || frame.screenHeight <= 0) {
        mDevice.WarnOnce("screen", "frame without a screen size; nothing drawn");
        return;
    }
    mScreenWidth = frame.screenWidth;
    mScreenHeight = frame.screenHeight;
    // Shared by the passes through the device, so it is filled in before the shadow pass and the
    // cameras run.
    FrameLighting& lighting = mDevice.Lighting();
    lighting.lightDir = ForwardOf(frame.light.rotation);
    // Intensity is folded into the colour: a red of 0.5 at intensity 2 becomes 1.0, and values
    // above 1 are kept.
    lighting.lightColor =
        Vector3(frame.light.color.r, frame.light.color.g, frame.light.color.b) * frame.light.intensity;
    lighting.ambient = Vector3(frame.ambient.r, frame.ambient.g, frame.ambient.b);
    mShadows.Render(frame, mScreenWidth, mScreenHeight);
    // A request made before the first frame waits for the second. The run comes before the clear
    // below, so whatever it leaves on the screen is wiped.
    if (mWarmUpDue && frames > 1) {
        const RenderStats counted = mStats;  // the warm-up's draws are not the frame's
        mWarmUp.Run(frame, mScreenWidth, mScreenHeight);
        mStats = counted;
        mWarmUpDue = false;
    }
    // The screen starts black, so a frame without a camera shows nothing stale.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A clear obeys the scissor rectangle and the colour and depth masks, so all of them are
    // opened first; otherwise parts of the last picture could remain.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraDesc* camera : CamerasInDrawOrder(frame)) RenderCamera(frame, *camera);
    mOverlays.Draw(frame, mScreenWidth, mScreenHeight);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Comes after the last camera, so cameras of one frame can share scratch textures; it needs
    // the same number that was stamped on them.
    mEffects.EndFrame(frames);
    mBatches.EndFrame(frames);
    mStats.mergedRuns = mBatches.MergedCount();
    // Read after EndFrame, so it counts the textures kept for the next frame, not the peak within
    // this one.
    mStats.scratchTextures = mEffects.TemporaryCount();
    mDevice.EndFrame();
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        mDevice.WarnOnce("glerror", fmt::format("OpenGL error 0x{:x} during a frame", error));
}

// Draws one camera into its target or the screen, by way of a scratch texture when it has effects.
// A target that cannot be used skips the camera before it is counted.
void GlRenderer::RenderCamera(const FrameDesc& frame, const CameraDesc& camera) {
    const GlRenderTexture* target = nullptr;
    if (camera.target) {
        target = dynamic_cast<const GlRenderTexture*>(camera.target);
        if (!target || !target->Complete()) {
            mDevice.WarnOnce("target",
                             "a camera's target texture does not come from this renderer; camera skipped");
            return;
        }
    }
    ++mStats.cameras;
    // A camera with a target is laid out by the target's size, not by the window's.
    int outWidth = target ? target->Width() : mScreenWidth;
    int outHeight = target ? target->Height() : mScreenHeight;
    CameraOutput output{target ? target->Framebuffer() : 0u, CameraPixelRect(camera, outWidth, outHeight)};
    // Points into the camera's own list, which outlives this call. Effects with neither material
    // nor callback are left out, because Apply calls the callback whenever the material is null; a
    // camera with only such effects draws straight to its output.
    std::vector<const ImageEffect*> effects;
    for (const ImageEffect& effect : camera.imageEffects)
        if (effect.material || effect.callback) effects.push_back(&effect);

    GLuint sceneFramebuffer = output.framebuffer;
    PixelRect sceneRect = output.rect;
    std::shared_ptr<GlRenderTexture> sceneTexture;
    if (!effects.empty()) {
        sceneTexture = mEffects.SceneTexture(output, camera.clearFlags);
        sceneFramebuffer = sceneTexture->Framebuffer();
        // The scratch texture is just as large as the camera's part of the output, so drawing
        // starts at its origin: a rectangle at 320, 0 of 320 by 480 becomes 0, 0 of 320 by 480.
        sceneRect = PixelRect{0, 0, output.rect.width, output.rect.height};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glViewport(sceneRect.x, sceneRect.y, sceneRect.width, sceneRect.height);
    // The viewport does not limit glClear, the scissor does; without it a camera covering half the
    // screen would clear the other half too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(sceneRect.x, sceneRect.y, sceneRect.width, sceneRect.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Set for each camera, as the lighting record is shared and would still hold the previous
    // camera's colour.
    mDevice.Lighting().background = camera.background;
    if (camera.clearFlags == ClearFlags::SolidColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == ClearFlags::DepthOnly) {
        // Colour is kept, so this camera's picture lies over what is there, and earlier depth
        // cannot hide it.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Uses the full output size even when drawing into a scratch texture, so effects do not change
    // the projection.
    mScene.Draw(frame, camera, CameraViewProjection(camera, outWidth, outHeight));
    if (!effects.empty()) mEffects.Apply(effects, output, std::move(sceneTexture));
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

// Needs an OpenGL context already current on the calling thread. Returns null on failure, with the
// reason in error if the caller passed one; a renderer whose Init failed is destroyed on the way
// out.
std::unique_ptr<Renderer> CreateGlRenderer(std::string* error, const GlRendererOptions& options) {
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no current OpenGL context";
        return nullptr;
    }
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error, options)) return nullptr;
    return renderer;
}

}  // namespace engine
