#pragma once
// Internal to the GL renderer: the shadow pass. Every item that casts shadows is drawn into a depth map seen
// from the frame's light (merged runs where the cameras draw them merged too); the lit programs read it
// through the device's FrameLighting.

#include <epoxy/gl.h>

#include "platform/render/Frame.h"
#include "platform/render/GlBatches.h"
#include "platform/render/GlDevice.h"

namespace engine::gl {

class GlShadowPass {
public:
    GlShadowPass(GlDevice& device, GlBatches& batches, RenderStats& stats)
        : mDevice(device), mBatches(batches), mStats(stats) {}
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // The smallest map, bound while shadows are off.
    void Init();
    // Draws the frame's shadow map when its light casts shadows, and sets the device's lighting for it
    // (shadow mode 0 when it casts none).
    void Render(const FrameDesc& frame, int screenWidth, int screenHeight);

private:
    void EnsureMap(int size);

    GlDevice& mDevice;
    GlBatches& mBatches;
    RenderStats& mStats;
    GLuint mTexture = 0, mFramebuffer = 0;
    int mSize = 0;
};

}  // namespace engine::gl
