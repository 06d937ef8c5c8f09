#pragma once
// Internal to the GL renderer: merged runs. The pieces of a breakable object are many small meshes drawn
// with one material; drawn one by one, each costs a draw call and its state. A run of consecutive opaque
// items with one material (or with copies of it that differ in "_Color" alone: pieces are shaded apart) is
// instead drawn in one call from one merged copy of their meshes (made on the GPU from the meshes' own
// buffers), each vertex naming its piece, whose transform and colour the vertex shader reads from a small
// float texture uploaded once a frame.
//
// A run is merged the second frame it is asked for (so a run that changes every frame, pieces going one by
// one, is drawn one by one and not merged again and again). A merged copy not drawn in a frame is freed at
// its end; what the run was made of is remembered for 60 frames, so a run asked for again within them is
// merged again at once.

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

#include "GlResources.h"
#include "GlShaders.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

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
    // Frees the merged copies not drawn this frame, and forgets runs not asked for in kKeptFrames.
    void EndFrame(long long frame);
    static constexpr long long kKeptFrames = 60;
    // The runs whose merged copy is held.
    int MergedCount() const;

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

// Whether two items may share a merged run: their materials are alike but for "_Color", which a merged run
// takes per piece (the pieces of an object are shaded apart).
bool Batchable(const Material& a, const Material& b);

// The "_Color" a piece of a merged run is drawn with.
Color SlotColor(const Program& p, const Material& m);

// What a candidate run of items is asked for with: their meshes, transforms and colours, in order. Kept from
// run to run, so the lists keep their storage.
struct RunLists {
    std::vector<const GlMesh*> meshes;
    std::vector<const Matrix4*> models;
    std::vector<Color> colors;
};

// The merged run of these items (each with a `mesh` and the `item` it draws), drawn with colorOf(material)
// each; null when it is not merged (yet): see GlBatches::Find.
template <class Item, class ColorOf>
const MergedRun* FindMergedRun(GlBatches& batches, RunLists& lists, std::span<const Item> items,
                               ColorOf colorOf, long long frame) {
    lists.meshes.clear();
    lists.models.clear();
    lists.colors.clear();
    for (const Item& item : items) {
        lists.meshes.push_back(item.mesh);
        lists.models.push_back(&item.item->model);
        lists.colors.push_back(colorOf(*item.item->material));
    }
    return batches.Find(lists.meshes, lists.models, lists.colors, frame);
}

}  // namespace engine::gl
