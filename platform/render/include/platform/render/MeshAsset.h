#pragma once
// A mesh as an asset: the triangle data (kept on the CPU: physics builds hulls from it, tools read it) and
// the GPU copy the renderer draws, made on first use by whichever renderer draws it. Content makes meshes
// without any renderer (templates are built before, and headless runs have only the null one); the render
// system uploads them when they are first seen in a frame.
//
// Shared through shared_ptr: every MeshFilter that shows the asset shows the same mesh; the resource cache
// (Resources::Load<MeshAsset>) drops it once nothing else holds it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/MeshData.h"
#include "platform/render/RenderResources.h"

namespace engine {

class Renderer;

class MeshAsset {
public:
    MeshAsset() = default;
    explicit MeshAsset(MeshData data, std::string name = {});
    MeshAsset(const MeshAsset&) = delete;
    MeshAsset& operator=(const MeshAsset&) = delete;

    const std::string& name() const { return mName; }
    const MeshData& data() const { return mData; }
    // Replaces the triangles; the GPU copy is made again when next drawn.
    void SetData(MeshData data);
    // Box around every position, in the mesh's own units.
    const Bounds& bounds() const { return mBounds; }

    // The renderer's copy, uploaded on first use (and again after SetData or for another renderer). Null
    // when the data cannot be drawn: one error line names the mesh, once per change of the data.
    std::shared_ptr<Mesh> GpuMesh(Renderer& renderer) const;

private:
    std::string mName;
    MeshData mData;
    Bounds mBounds;
    uint64_t mRevision = 1;
    mutable std::shared_ptr<Mesh> mGpu;
    mutable uint64_t mGpuRenderer = 0;  // Renderer::Serial() of mGpu's maker
    mutable uint64_t mGpuRevision = 0;
    mutable uint64_t mFailedRevision = 0;
};

// A shared mesh made from data: Resources::RegisterAsset<MeshAsset>("Meshes/Ground", MakeMeshAsset(...)).
std::shared_ptr<MeshAsset> MakeMeshAsset(MeshData data, std::string name = {});

}  // namespace engine
