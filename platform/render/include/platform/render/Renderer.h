#pragma once
// The renderer: makes GPU resources and draws one FrameDesc per frame. Two implementations: GL (OpenGL 3.3
// core, keeping to what OpenGL ES 3.0 also has; needs a current context, see platform/window/Window.h) and
// null (draws nothing, counts what it would draw: `--headless` and tests).
//
// Order of one Render call:
//   1. the shadow map, when the light's shadows are on (every item with castShadows), no more texels across
//      than the screen has pixels across
//   2. cameras in increasing depth (stable): clear, opaque items in the order given, mesh particles,
//      then blended items (back to front) and sprite particles; then the camera's image effects in order.
//      Items whose bounds lie outside the camera's view are not drawn.
//   3. overlay batches in the order given, over the whole screen
// The GL renderer draws a run of consecutive opaque items of one material, or of copies of it that differ in
// "_Color" alone (an object's pieces), in one call once the same run has been drawn the frame before; the
// picture is the same. It keeps at most two frames in
// flight: drawing a third waits for the oldest to finish.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Frame.h"
#include "platform/render/Image.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderResources.h"

namespace engine {

// Counts of the last Render call.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;   // every mesh or merged run, particle batch, overlay batch and full-screen pass drawn
    int itemsDrawn = 0;  // draw items drawn, over all cameras
    int itemsCulled =
        0;  // draw items a camera would draw but cannot see (outside its view), over all cameras
    int shadowCasters = 0;   // items drawn into the shadow map
    int particlesDrawn = 0;  // particles, over all cameras
    int overlayBatches = 0;
    int overlayUploads = 0;  // 1 when the interface triangles changed since the last frame and were uploaded
    int imageEffectPasses = 0;
    int mergedRuns = 0;       // merged copies of pieces' runs the renderer holds once the frame is drawn
    int scratchTextures = 0;  // image effects' scratch render textures held once the frame is drawn
    long long frames = 0;     // Render calls since the renderer was made
};

// A shader a content asset brings, e.g. an image-effect pass. Its uniforms named like material properties
// ("_Color", "_LumCutoff", "_Off1", "_BlurTexH") are set from the material by name: float uniforms from
// floats, vec2/vec3/vec4 from vectors or colours, sampler2D from textures.
enum class ShaderKind {
    FullScreen,  // fragment source only: inputs `in vec2 v_uv;`, `uniform sampler2D _MainTex;` (the source),
                 // `uniform vec4 _MainTex_TexelSize;` (1/w, 1/h, w, h); writes `out vec4 fragColor;`
    Mesh,        // vertex and fragment sources, attributes 0 position, 1 normal, 2 uv, 3 colour; engine
                 // uniforms u_model, u_viewProj, u_normalMatrix, u_cameraPos
};

struct ShaderSource {
    std::string name;
    ShaderKind kind = ShaderKind::FullScreen;
    std::string vertex;    // Mesh only
    std::string fragment;  // the body after the version line, which the renderer adds
    bool blended = false;  // Mesh only: drawn with alpha blending after the opaque items
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // A mesh that cannot be uploaded (empty, or indices out of range) gives null with a logged error.
    virtual std::shared_ptr<Mesh> CreateMesh(const MeshData& data) = 0;
    // pixels: tightly packed rows of the format, top row first; null leaves the texture transparent black.
    virtual std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, const void* pixels) = 0;
    virtual std::shared_ptr<RenderTexture> CreateRenderTexture(
        int width, int height, bool depth, TextureFilter filter = TextureFilter::Bilinear) = 0;
    std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter = TextureFilter::Bilinear,
                                           TextureWrap wrap = TextureWrap::Clamp);
    // Null with a one-line reason when the file is missing or not a picture.
    std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string* error,
                                         TextureFilter filter = TextureFilter::Bilinear,
                                         TextureWrap wrap = TextureWrap::Clamp);

    // Adds or replaces a shader by name. False with the compiler's message when it does not build.
    virtual bool RegisterShader(const ShaderSource& source, std::string* error) = 0;
    virtual bool HasShader(const std::string& name) const = 0;

    virtual void Render(const FrameDesc& frame) = 0;

    // Asks the renderer to make ready, unseen, what the coming frames may draw with, so that the frame
    // that first shows the win's glow, a fading piece or a spark does not wait for the driver's compiler:
    // the programs of the frame's items, the lit shader, the sprites and every full-screen shader, each drawn
    // once in every state and to every kind of target a frame can ask of it. Done in a frame after the
    // first (the first frame shows as soon as it can), before its screen is cleared; call it while a scene
    // is covered. What was made ready before is not done again. The null renderer has nothing to make.
    virtual void WarmUp() {}

    // On a first start (no program cache from this driver) the first frame compiles only the programs it
    // draws with, so that it shows sooner; this compiles the others and keeps them in the cache. Call it once
    // the first frame is out. False with the compiler's message when a built-in does not build (a broken
    // driver). Does nothing when nothing waits.
    virtual bool BuildDeferred(std::string* /*error*/) { return true; }

    // The last frame drawn to the screen (call before the window swaps buffers), or a render texture.
    // False with a reason when there are no pixels to read (the null renderer).
    virtual bool ReadPixels(Image& out, std::string* error) = 0;
    virtual bool ReadPixels(const RenderTexture& texture, Image& out, std::string* error) = 0;

    virtual bool IsNull() const = 0;
    const RenderStats& Stats() const { return mStats; }
    // A number no other renderer of this process has had; caches of GPU copies (MeshAsset) key on it.
    uint64_t Serial() const { return mSerial; }

protected:
    Renderer();
    RenderStats mStats;

private:
    uint64_t mSerial;
};

// Whether mesh data can be drawn: positions and indices present, normals one per position, uvs and colours
// empty or one per position, indices a whole number of triangles and all in range. False with the reason.
bool CheckMeshData(const MeshData& data, std::string* error);
Bounds MeshBounds(const MeshData& data);

// The cameras of a frame in the order they draw.
std::vector<const CameraDesc*> CamerasInDrawOrder(const FrameDesc& frame);
// Whether a camera draws a layer (layers outside 0..31 are never drawn).
bool CameraSeesLayer(const CameraDesc& camera, int layer);
// World-space box of a local box under a model matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& model);

std::unique_ptr<Renderer> CreateNullRenderer();

struct GlRendererOptions {
    // Where the built-in shaders are kept compiled (the driver's program binaries, where it offers them),
    // so later starts skip compiling them: the data folder. Empty: compiled at every start.
    std::string cacheFolder;
};
// Needs a current OpenGL 3.3 (or later) core context. Null with a one-line reason otherwise.
std::unique_ptr<Renderer> CreateGlRenderer(std::string* error, const GlRendererOptions& options = {});

// Reads the last frame and writes it as a PNG: the `--screenshot` option.
bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string* error);

}  // namespace engine
