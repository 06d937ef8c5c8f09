#pragma once
// CrossFlare_Pirl: a camera's glow. Objects on the glow layers shine with a cross-shaped streak: a mask
// camera draws only those layers (on black) into a texture of the camera's size; its bright parts are
// kept at a reduced size (cutoff), smeared along BlurDir and along the perpendicular (two blur passes into
// smaller textures), and both streaks are added to the camera's picture (blend).
//
// Sizes for a W x H picture: the cutoff texture A is floor(W * 0.0625 / m_blurSize) x
// floor(H * 0.0625 / m_blurSize) (at least one pixel each way; m_blurSize is raised to 0.0625 at start),
// the streaks B and C four pixels for each of A's each way, at most floor(W / 2) x floor(H / 2): a streak
// is A's texels smeared and blended bilinearly, so more of its pixels show nothing more (the game's glow at
// 540 x 960: A 33 x 60, each streak 132 x 240, where half the picture's size held 0.8 MB more for the same
// look). The eight blur steps lie 1 to 8 steps along the direction, weighed 0.4 down to 0.05.
//
// The mask camera ("BlurMaskCamera") is made at start with the camera's settings and drawn from where the
// camera is in every frame: it rides on the camera, so a camera that moves (the level's turning view)
// keeps its glow on the objects; it also follows the camera's field of view. It draws straight at the cutoff
// texture's size (the only size the mask is read at, point-sampled), and follows the camera's size.
//
// With m_isOpen off the picture passes unchanged; while nothing on the glow layers is drawn the streaks
// would be black, so the passes are skipped and the picture likewise passes unchanged.

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace engine {
class Renderer;
}

namespace brittle {

class CrossFlare_Pirl : public engine::Behaviour<CrossFlare_Pirl>, public engine::ImageEffectPass {
public:
    static constexpr float kMinBlurSize = 0.0625f;
    static constexpr const char* kGlowLayer = "Glow";  // the layer of the finds and the win effect
    // The shaders of the three passes, content assets of shaders/ registered under these names.
    static constexpr const char* kCutoffShader = "CrossFlareCutoff";
    static constexpr const char* kBlurShader = "CrossFlareBlur";
    static constexpr const char* kBlendShader = "CrossFlareBlend";

    bool m_isOpen = true;
    std::string m_blurShader = kBlurShader;
    std::string m_cutoffShader = kCutoffShader;
    std::string m_blendShader = kBlendShader;
    uint32_t m_layerMask = 0;  // the layers that glow
    float m_blurSize = 1.0f;
    engine::Vector2 BlurOffset{-0.01f, 0.01f};
    engine::Vector2 BlurDir{1.0f, 0.5f};
    float m_lum = 1.0f;
    float m_lumCutoff = 0.85f;

    // The materials of the passes, made from their shaders on first use.
    engine::Material& BlurMat();
    engine::Material& CutoffMat();
    engine::Material& BlendMat();
    void SetBlendMat(std::shared_ptr<engine::Material> material) { m_blendMat = std::move(material); }

    struct Sizes {
        int aWidth, aHeight;  // the cutoff texture
        int bWidth, bHeight;  // each streak
    };
    static Sizes TextureSizes(int width, int height, float blurSize);
    // The four "_Off" vectors of a streak along dir (normalised here), or along its perpendicular.
    static std::array<engine::Vector4, 4> StreakOffsets(engine::Vector2 dir, bool perpendicular);

    engine::Ref<engine::Camera> maskCamera() const { return m_maskCamera; }
    const std::shared_ptr<engine::RenderTexture>& maskTexture() const { return m_renderTex; }

    void OnRenderImage(engine::ImageEffectContext& context, const engine::Texture& source,
                       const engine::RenderTexture* destination) override;
    bool HasWorkThisFrame() const override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FitMaskTexture();
    bool AnythingGlows() const;

    engine::Ref<engine::Camera> m_maskCamera;
    std::shared_ptr<engine::RenderTexture> m_renderTex;
    std::shared_ptr<engine::Material> m_blurMat, m_cutoffMat, m_blendMat;
};

// Registers the glow's shaders (content/shaders) with the renderer when it has none of that name; false
// when one cannot be read or built (with a logged reason).
// With error given, the first fault (naming the file) goes there instead of the log.
bool RegisterCrossFlareShaders(engine::Renderer& renderer, std::string* error = nullptr);

}  // namespace brittle
