#pragma once
// Internal to the GL renderer: warming the programs a scene will draw with. A software driver (llvmpipe)
// compiles a program's machine code anew for every combination of draw state, target format and sampler
// state it meets, the first time it meets it, inside the draw call: the first frame that shows the win's
// glow, a fading piece or a spark would wait for the compiler. A warm-up draws each program once in each
// combination a frame can ask of it (opaque, blended and particle states; to the screen and to a texture of
// a camera with image effects; full-screen passes from point- and bilinear-sampled sources), into one pixel
// that the frame's clear then covers, so nothing of it is ever seen.

#include <memory>
#include <set>
#include <string>

#include "GlBatches.h"
#include "GlDevice.h"
#include "GlParticles.h"
#include "platform/render/Frame.h"

namespace engine::gl {

class GlWarmUp {
public:
    GlWarmUp(GlDevice& device, GlParticles& particles) : mDevice(device), mParticles(particles) {}

    // Draws, before the frame's screen is cleared, every program the frame's items use, Lit (mesh
    // particles), the sprites and every full-screen program, with the frame's shadow sampling. What was
    // warmed before is not drawn again.
    void Run(const FrameDesc& frame, int screenWidth, int screenHeight);

private:
    // Whether this combination is new; remembers it.
    bool First(const std::string& key) { return mWarmed.insert(key).second; }

    GlDevice& mDevice;
    GlParticles& mParticles;
    // "program|target|shadow filter" of what was drawn, so a later warm-up skips it.
    std::set<std::string> mWarmed;
};

}  // namespace engine::gl
