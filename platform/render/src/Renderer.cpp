/*
 * Holds the renderer code that depends on no graphics backend: texture creation from images, mesh
 * checks, bounds, camera ordering and screenshots. The texture helpers narrow step by step, from
 * file to image to description plus pixels, and end in the overload that takes raw pixels. The
 * free functions keep no state and work on what they are passed.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <atomic>

namespace engine {

Renderer::Renderer() {
    // The counter is shared by the whole process and atomic, so renderers built on different
    // threads still get different serials, and a later renderer at a reused address can be told
    // from an earlier one.
    static std::atomic<uint64_t> next{1};
    mSerial = next++;
}

std::shared_ptr<Texture> Renderer::CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap) {
    TextureDesc desc;
    desc.width = image.width;
    desc.height = image.height;
    desc.filter = filter;
    desc.wrap = wrap;
    return CreateTexture(desc, image.pixels.data());
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& path, std::string* error,
                                               TextureFilter filter, TextureWrap wrap) {
    Image image;
    // A failed load returns here with the reason left in error by the image loader.
    if (!LoadImageFile(path, image, error)) return nullptr;
    return CreateTexture(image, filter, wrap);
}

// Stops at the first broken rule and leaves error untouched on success. Passing means later code
// can index normals, and uvs and colours when present, with any value in indices.
bool CheckMeshData(const MeshData& data, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (data.Empty()) return fail("mesh has no positions or no triangles");
    size_t n = data.positions.size();
    if (data.normals.size() != n) return fail("mesh needs one normal per position");
    if (!data.uvs.empty() && data.uvs.size() != n) return fail("mesh uvs must be empty or one per position");
    if (!data.colors.empty() && data.colors.size() != n)
        return fail("mesh colours must be empty or one per position");
    if (data.indices.size() % 3 != 0) return fail("mesh index count is not a multiple of three");
    for (uint32_t index : data.indices)
        if (index >= n) return fail("mesh index out of range");
    return true;
}

Bounds MeshBounds(const MeshData& data) {
    Bounds b;
    if (data.positions.empty()) return b;
    // Starts from the first position, not from zero; otherwise a mesh lying between 5 and 6 would
    // get bounds reaching back to the origin.
    b.min = b.max = data.positions[0];
    for (const Vector3& p : data.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The pointers lead into frame.cameras and dangle once that vector grows or goes away. Cameras of
// equal depth keep their order in the frame.
std::vector<const CameraDesc*> CamerasInDrawOrder(const FrameDesc& frame) {
    std::vector<const CameraDesc*> order;
    order.reserve(frame.cameras.size());
    for (const CameraDesc& camera : frame.cameras) order.push_back(&camera);
    std::stable_sort(order.begin(), order.end(),
                     [](const CameraDesc* a, const CameraDesc* b) { return a->depth < b->depth; });
    return order;
}

bool CameraSeesLayer(const CameraDesc& camera, int layer) {
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // amount, is undefined. A mask of 5 sees layers 0 and 2.
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& model) {
    Vector3 center = Vector3(model * Vector4(local.Center(), 1.0f));
    Vector3 e = local.Extents();
    Vector3 extents(0.0f);
    // Sums the absolute matrix columns scaled by the extents, which gives the box around all eight
    // turned corners without visiting them. A quarter turn about z takes extents (2, 1, 0) to (1,
    // 2, 0).
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vector3(model[axis])) * e[axis];
    return {center - extents, center + extents};
}

bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string* error) {
    Image image;
    if (!renderer.ReadPixels(image, error)) return false;
    return WritePng(path, image, error);
}

}  // namespace engine
