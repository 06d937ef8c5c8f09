#pragma once
// Internal to the GL renderer: the interface drawn over everything. Every overlay batch goes into one vertex
// and one index buffer, uploaded only when the interface changed since the last frame; each batch is then a
// range of the indices, with its texture and scissor.

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/Frame.h"
#include "platform/render/GlDevice.h"

namespace engine::gl {

class GlOverlays {
public:
    GlOverlays(GlDevice& device, RenderStats& stats) : mDevice(device), mStats(stats) {}
    ~GlOverlays();
    GlOverlays(const GlOverlays&) = delete;
    GlOverlays& operator=(const GlOverlays&) = delete;

    void Init();
    void Draw(const FrameDesc& frame, int screenWidth, int screenHeight);

private:
    GlDevice& mDevice;
    RenderStats& mStats;
    GLuint mVao = 0, mVbo = 0, mIbo = 0;
    // The interface triangles of every overlay batch, as built this frame and as last uploaded.
    std::vector<OverlayVertex> mVertices, mUploadedVertices;
    std::vector<uint32_t> mIndices, mUploadedIndices;
};

}  // namespace engine::gl
