// The renderer of headless runs: resources keep their sizes only, frames are counted as the GL renderer would
// draw them (same culling and order), nothing touches a GPU.

#include "Shaders.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

// The counts and bounds go to the base class, so callers can still ask a mesh for them; vertices
// and indices are not kept.
class NullMesh final : public Mesh {
public:
    NullMesh(int vertices, int indices, const Bounds& bounds) : Mesh(vertices, indices, bounds) {}
};

class NullTexture final : public Texture {
public:
    explicit NullTexture(const TextureDesc& desc) : Texture(desc) {}
    bool Update(int x, int y, int width, int height, const void*) override {
        // Accepts a rectangle that overlaps the texture by at least one pixel and drops the data.
        // In x, a start of -2 with width 3 passes (-2 + 3 = 1), a start of -3 does not.
        return x < Width() && y < Height() && x + width > 0 && y + height > 0 && width > 0 && height > 0;
    }
    unsigned NativeHandle() const override { return 0; }
};

class NullRenderTexture final : public RenderTexture {
public:
    NullRenderTexture(const TextureDesc& desc, bool depth) : RenderTexture(desc, depth) {}
    bool Update(int, int, int, int, const void*) override { return false; }
    unsigned NativeHandle() const override { return 0; }
};

// Between calls it keeps only the registered shader names and the last frame's statistics; the
// resources it hands out belong to the callers through shared pointers.
class NullRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> CreateMesh(const MeshData& data) override {
        std::string error;
        // A mesh that fails the check yields null, so a headless run meets that failure path as
        // well.
        if (!CheckMeshData(data, &error)) {
            Log::Error("Renderer: {}", error);
            return nullptr;
        }
        return std::make_shared<NullMesh>(static_cast<int>(data.positions.size()),
                                          static_cast<int>(data.indices.size()), MeshBounds(data));
    }

    std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, const void*) override {
        // The size is all that is checked; the pixel pointer is ignored.
        if (desc.width <= 0 || desc.height <= 0) {
            Log::Error("Renderer: texture size {}x{} is not drawable", desc.width, desc.height);
            return nullptr;
        }
        return std::make_shared<NullTexture>(desc);
    }

    std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height, bool depth,
                                                       TextureFilter filter) override {
        if (width <= 0 || height <= 0) {
            Log::Error("Renderer: render texture size {}x{} is not drawable", width, height);
            return nullptr;
        }
        TextureDesc desc{width, height, TextureFormat::Rgba8, filter, TextureWrap::Clamp};
        return std::make_shared<NullRenderTexture>(desc, depth);
    }

    bool RegisterShader(const ShaderSource& source, std::string* error) override {
        // Nothing is compiled, so a fragment source with GLSL errors still registers. A vertex
        // source is not asked for.
        if (source.name.empty() || source.fragment.empty()) {
            if (error) *error = "shader needs a name and a fragment source";
            return false;
        }
        // A name registered twice is stored twice, which changes nothing for HasShader: it stops
        // at the first match.
        mShaders.push_back(source.name);
        return true;
    }

    bool HasShader(const std::string& name) const override {
        for (const char* b : kBuiltInShaders)
            if (name == b) return true;
        for (const std::string& s : mShaders)
            if (s == name) return true;
        return false;
    }

    void Render(const FrameDesc& frame) override {
        // The frame count carries over; the other statistics describe this frame alone.
        long long frames = mStats.frames + 1;
        mStats = RenderStats{};
        mStats.frames = frames;
        // Casters count once a frame, outside the camera loop and whatever their layer, with one
        // draw call each.
        if (frame.light.shadows != ShadowMode::Off) {
            for (const DrawItem& item : frame.items)
                if (item.mesh && item.material && item.castShadows) ++mStats.shadowCasters;
            mStats.drawCalls += mStats.shadowCasters;
        }
        for (const CameraDesc* camera : CamerasInDrawOrder(frame)) {
            ++mStats.cameras;
            for (const DrawItem& item : frame.items) {
                // An item seen by two cameras counts as drawn twice.
                if (!item.mesh || !item.material || !CameraSeesLayer(*camera, item.layer)) continue;
                ++mStats.itemsDrawn;
                ++mStats.drawCalls;
            }
            for (const ParticleBatch& batch : frame.particles) {
                if (batch.particles.empty() || !CameraSeesLayer(*camera, batch.layer)) continue;
                mStats.particlesDrawn += static_cast<int>(batch.particles.size());
                // Mesh particles cost a call each, sprites one for the whole batch: 50 particles
                // make 50 calls or 1.
                mStats.drawCalls += batch.mesh ? static_cast<int>(batch.particles.size()) : 1;
            }
            for (const ImageEffect& effect : camera->imageEffects) {
                // An effect with neither a material nor a callback is not counted as a pass.
                if (effect.material || effect.callback) {
                    ++mStats.imageEffectPasses;
                    ++mStats.drawCalls;
                }
            }
        }
        // Overlays are counted once a frame, outside the camera loop, and empty batches not at
        // all.
        for (const OverlayBatch& batch : frame.overlays) {
            if (batch.vertices.empty()) continue;
            ++mStats.overlayBatches;
            ++mStats.drawCalls;
        }
    }

    bool ReadPixels(Image&, std::string* error) override {
        if (error) *error = "the headless renderer draws no pixels";
        return false;
    }
    bool ReadPixels(const RenderTexture&, Image&, std::string* error) override {
        if (error) *error = "the headless renderer draws no pixels";
        return false;
    }
    bool IsNull() const override { return true; }

private:
    std::vector<std::string> mShaders;
};

}  // namespace

// The class is local to this file, so callers own it through the Renderer interface.
std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace engine
