#pragma once
// The plain description of one frame that a renderer draws: cameras, one directional light, draw items,
// particle batches and 2D overlay batches. It is rebuilt every frame by the components that own the scene;
// the renderer keeps nothing of it. Pointers in it are borrowed for the one Render call.
//
// World conventions: y is up; a camera or light looks along its local +z, with local +x to the right of the
// screen and +y up. Screen pixels count from the bottom-left, like touches.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"

namespace engine {

// A rectangle in pixels from the bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A rectangle in fractions of the target (0..1), from the bottom-left.
struct NormalizedRect {
    float x = 0, y = 0, width = 1, height = 1;
};

enum class ClearFlags {
    SolidColor,  // clear colour to the background colour and depth
    DepthOnly,   // keep what earlier cameras drew, clear depth
    Nothing,     // keep colour and depth
};

class ImageEffectContext;

// One full-screen pass after a camera has drawn: either a material whose shader runs over the whole picture
// (the source picture is bound as "_MainTex"), or a callback that composes passes itself through the context.
struct ImageEffect {
    // destination null means the camera's own output (its viewport on screen, or its target texture).
    using Callback = std::function<void(ImageEffectContext& context, const Texture& source,
                                        const RenderTexture* destination)>;
    const Material* material = nullptr;
    Callback callback;
};

struct CameraDesc {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    NormalizedRect viewport;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color background{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;     // bit n set: layer n is drawn
    float depth = 0.0f;                     // cameras draw in increasing depth; equal depths keep their order
    const RenderTexture* target = nullptr;  // null: the screen
    std::vector<ImageEffect> imageEffects;
};

enum class ShadowMode { Off, Hard, Soft };

struct LightDesc {
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the light shines along its local +z
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    ShadowMode shadows = ShadowMode::Off;
    float shadowStrength = 0.8f;  // 0: shadows invisible, 1: shadowed places get ambient light only
    int shadowMapSize = 1024;     // pixels on a side, at most (the GL renderer fits it to the screen)
    // The shadow map covers this sphere when its radius is positive; otherwise the bounds of every draw item.
    Vector3 shadowSphereCenter{0.0f};
    float shadowSphereRadius = 0.0f;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1.0f};  // local to world
    int layer = 0;        // 0..31
    bool castShadows = true;
};

struct ParticleInstance {
    Vector3 position{0.0f};
    float size = 1.0f;  // sprite side, or mesh scale, in world units
    Color color;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // meshes only; sprites always face the camera
};

// Sprites (camera-facing squares, textured or a soft round dot) or small meshes, one per particle.
struct ParticleBatch {
    std::vector<ParticleInstance> particles;
    const Texture* texture = nullptr;  // sprites: null draws a soft round dot
    const Mesh* mesh = nullptr;        // set: each particle draws this mesh
    const Material* material =
        nullptr;  // meshes: null draws the lit shader; "_Color" is multiplied per particle
    int layer = 0;
    bool additive = false;  // sprites: add light instead of blending over
};

struct OverlayVertex {
    Vector2 position{0.0f};  // pixels from the bottom-left of the screen
    Vector2 uv{0.0f};        // (0, 0) is the bottom-left of the texture
    Color32 color;
};

// Interface triangles drawn over everything, in the order given, with straight alpha blending.
struct OverlayBatch {
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;     // three per triangle; empty: the vertices are triangles in order
    const Texture* texture = nullptr;  // null: white
    std::optional<PixelRect> scissor;  // pixels outside are left alone
    // > 0: the texture's alpha is a signed distance field (128 on the outline) reaching this many texels
    // either side of it; drawn as the coverage of the outline at the size on screen.
    float distanceFieldSpread = 0;
};

struct FrameDesc {
    int screenWidth = 0;  // drawable size in pixels
    int screenHeight = 0;
    std::vector<CameraDesc> cameras;
    LightDesc light;
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
    std::vector<DrawItem> items;
    std::vector<ParticleBatch> particles;
    std::vector<OverlayBatch> overlays;
};

// What a full-screen pass callback may do while its camera is being composed. Valid during the callback only.
class ImageEffectContext {
public:
    virtual ~ImageEffectContext() = default;
    // A scratch render texture (RGBA8, no depth; sizes below one pixel are raised to one). It may be set on a
    // material ("_BlurTexH"). Its pixels are the callback's until the camera is done; after that the renderer
    // hands it out again, so a reference kept longer keeps the object alive but not its picture.
    virtual std::shared_ptr<RenderTexture> GetTemporary(int width, int height,
                                                        TextureFilter filter = TextureFilter::Bilinear) = 0;
    // Draws source over the whole destination through the material's shader ("_MainTex" is the source);
    // a null material copies. A null destination is the camera's output.
    virtual void Blit(const Texture& source, const RenderTexture* destination, const Material* material) = 0;
    // Width and height of the camera's output in pixels.
    virtual PixelRect Output() const = 0;
};

}  // namespace engine
