#pragma once
// Internal to the GL renderer: merged runs. The pieces of a breakable object are many small meshes drawn
// with one material; drawn one by one, each costs a draw call and its state. A run of consecutive opaque
// items with one material (or with copies of it that differ in "_Color" alone: pieces are shaded apart) is
// instead drawn in one call from one merged copy of their meshes (made on the GPU from the meshes' own
// buffers), each vertex naming its piece, whose transform and colour the vertex shader reads from a small
// float texture uploaded once a frame.
//
// A run is merged the second frame in a row it is asked for (so a run that changes every frame, pieces
// going one by one, is drawn one by one and not merged again and again), and a merged run nobody asked for
// in 60 frames is freed.

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

#include "GlResources.h"
#include "platform/core/Math.h"

namespace engine::gl {

struct MergedRun {
    std::vector<uint64_t> meshes;  // GlMesh serials, in order
    bool built = false;
    GLuint vao = 0, vertices = 0, slots = 0, indices = 0, transforms = 0;
    GLsizei indexCount = 0;
    long long lastAsked = 0;
    long long transformsFrame = -1;
};

class GlBatches {
public:
    GlBatches() = default;
    ~GlBatches();
    GlBatches(const GlBatches&) = delete;
    GlBatches& operator=(const GlBatches&) = delete;

    // The merged run of these meshes in this order, ready to draw, with these transforms and colours
    // uploaded (once per frame); null when it is not merged (yet): draw the items one by one.
    const MergedRun* Find(std::span<const GlMesh* const> meshes, std::span<const Matrix4* const> models,
                          std::span<const Color> colors, long long frame);
    // Frees runs not asked for in a while.
    void EndFrame(long long frame);

    // Runs shorter than this are drawn one by one.
    static constexpr size_t kMinRun = 2;
    static constexpr size_t kMaxRun = 2048;

private:
    bool Build(MergedRun& run, std::span<const GlMesh* const> meshes);
    void Upload(MergedRun& run, std::span<const Matrix4* const> models, std::span<const Color> colors);
    static void Free(MergedRun& run);

    std::vector<MergedRun> mRuns;
    std::vector<float> mScratch;
};

}  // namespace engine::gl
