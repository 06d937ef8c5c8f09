#pragma once
// Internal to the GL renderer: a camera's image effects. A camera with effects draws its scene into a scratch
// texture; each effect then runs over the picture so far (a material's full-screen shader, or a callback that
// composes passes through an ImageEffectContext), the last one into the camera's output. Scratch textures are
// handed out again camera after camera and freed at the end of a frame that did not ask for them.

#include <epoxy/gl.h>

#include <memory>
#include <span>
#include <vector>

#include "GlDevice.h"
#include "platform/render/Frame.h"

namespace engine::gl {

// Where the camera being drawn ends up.
struct CameraOutput {
    GLuint framebuffer = 0;
    PixelRect rect;
};

class GlImageEffects {
public:
    GlImageEffects(GlDevice& device, RenderStats& stats) : mDevice(device), mStats(stats) {}

    // The texture a camera with effects draws its scene into. Unless the camera clears to its colour, what
    // is already at its output is copied in, so the effects run over it too, as a camera without effects
    // would draw over it.
    std::shared_ptr<GlRenderTexture> SceneTexture(const CameraOutput& output, ClearFlags clearFlags);
    // Runs the effects in order over the scene texture, the last into the output.
    void Apply(std::span<const ImageEffect* const> effects, const CameraOutput& output,
               std::shared_ptr<GlRenderTexture> scene);
    // Frees the scratch textures this frame did not ask for (the effects ended, or the window's size
    // changed).
    void EndFrame(long long frame);
    int TemporaryCount() const { return int(mTemporaries.size()); }

    std::shared_ptr<GlRenderTexture> AcquireTemporary(int width, int height, bool depth,
                                                      TextureFilter filter);
    void Blit(const Texture& source, const RenderTexture* destination, const Material* material,
              const CameraOutput& output);

private:
    struct Temporary {
        std::shared_ptr<GlRenderTexture> texture;
        bool depth = false;
        bool inUse = false;
        long long lastUsed = 0;
    };

    GlDevice& mDevice;
    RenderStats& mStats;
    std::vector<Temporary> mTemporaries;
};

}  // namespace engine::gl
