#pragma once
// Internal to the GL renderer: what one camera sees. Items outside its view are culled; opaque items are
// drawn in the order given, consecutive ones of one material sharing its state and runs of an object's pieces
// drawn merged (GlBatches.h); then mesh particles, the blended items back to front, and sprite particles.

#include "platform/render/Frame.h"
#include "platform/render/GlBatches.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlParticles.h"

namespace engine::gl {

class GlScenePass {
public:
    GlScenePass(GlDevice& device, GlBatches& batches, GlParticles& particles, RenderStats& stats)
        : mDevice(device), mBatches(batches), mParticles(particles), mStats(stats) {}

    // Draws into the bound framebuffer and viewport.
    void Draw(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj);

private:
    GlDevice& mDevice;
    GlBatches& mBatches;
    GlParticles& mParticles;
    RenderStats& mStats;
    RunLists mRunLists;
};

}  // namespace engine::gl
