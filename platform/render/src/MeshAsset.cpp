/*
 * Holds mesh data on the CPU and makes its GPU mesh on first use. GpuMesh reuses that mesh until
 * SetData raises the revision or a renderer with another serial asks, so changes must go through
 * SetData.
 */
#include "platform/render/MeshAsset.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace engine {

MeshAsset::MeshAsset(MeshData data, std::string name) : mName(std::move(name)) {
    SetData(std::move(data));
}

void MeshAsset::SetData(MeshData data) {
    mData = std::move(data);
    mBounds = MeshBounds(mData);
    ++mRevision;
    mGpu.reset();
}

std::shared_ptr<Mesh> MeshAsset::GpuMesh(Renderer& renderer) const {
    if (mGpu && mGpuRenderer == renderer.Serial() && mGpuRevision == mRevision) return mGpu;
    // Data that failed once is neither tried nor logged again until SetData brings a new revision.
    if (mFailedRevision == mRevision) return nullptr;
    std::string error;
    if (!CheckMeshData(mData, &error)) {
        mFailedRevision = mRevision;
        Log::Error("Mesh \"{}\" cannot be drawn: {}", mName, error);
        mGpu.reset();
        return nullptr;
    }
    mGpu = renderer.CreateMesh(mData);
    mGpuRenderer = renderer.Serial();
    mGpuRevision = mRevision;
    if (!mGpu) mFailedRevision = mRevision;
    return mGpu;
}

std::shared_ptr<MeshAsset> MakeMeshAsset(MeshData data, std::string name) {
    return std::make_shared<MeshAsset>(std::move(data), std::move(name));
}

}  // namespace engine
