#pragma once
// Internal to the GL renderer: particles. Mesh particles are drawn one by one with their batch's material
// (lit by default), between a camera's opaque and blended items; sprite particles are camera-facing quads,
// streamed into one buffer per batch, after the blended items.

#include <epoxy/gl.h>

#include "GlDevice.h"
#include "platform/render/Frame.h"

namespace engine::gl {

class GlParticles {
public:
    GlParticles(GlDevice& device, RenderStats& stats) : mDevice(device), mStats(stats) {}
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    void Init();
    // Every mesh particle batch this camera sees.
    void DrawMeshes(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj);
    // Every sprite particle batch this camera sees.
    void DrawSprites(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj);
    void DrawSpriteBatch(const ParticleBatch& batch, const CameraDesc& camera, const Matrix4& viewProj);

private:
    GlDevice& mDevice;
    RenderStats& mStats;
    GLuint mVao = 0, mVbo = 0, mIbo = 0;
    Material mMeshMaterial{"Lit"};
};

}  // namespace engine::gl
