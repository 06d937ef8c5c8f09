#include "game/effects/CrossFlare_Pirl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/LayerMask.h"
#include "platform/render/RenderQueries.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"

namespace brittle {

using engine::Material;
using engine::Vector2;
using engine::Vector4;

namespace {
// Read as one row, the eight weights fall in steps of 0.05 from 0.4 to 0.05, one for each of the
// eight steps that StreakOffsets produces. They sum to 1.8, so they are not normalised to 1.
constexpr Vector4 kWeight1{0.4f, 0.35f, 0.3f, 0.25f};
constexpr Vector4 kWeight2{0.2f, 0.15f, 0.1f, 0.05f};

// Creates the material at first use and returns the same one afterwards, so the accessors work
// before Start has run. The shader name has no effect once the material exists.
Material& Made(std::shared_ptr<Material>& material, const std::string& shader) {
    if (!material) material = std::make_shared<Material>(shader);
    return *material;
}
}  // namespace

bool RegisterCrossFlareShaders(engine::Renderer& renderer, std::string* error) {
    bool ok = true;
    for (const char* name :
         {CrossFlare_Pirl::kCutoffShader, CrossFlare_Pirl::kBlurShader, CrossFlare_Pirl::kBlendShader}) {
        if (renderer.HasShader(name)) continue;
        const std::string file = std::string("shaders/") + name + ".frag";
        std::optional<std::string> text = engine::Resources::ReadFile(file);
        std::string why;
        if (!text) {
            why = "cannot be read";
        } else if (text->find("main") == std::string::npos || text->find('\0') != std::string::npos) {
            why = "is not a fragment shader";  // what even the null renderer can tell
        } else {
            engine::ShaderSource source;
            source.name = name;
            source.kind = engine::ShaderKind::FullScreen;
            source.fragment = *text;
            if (!renderer.RegisterShader(source, &why)) why = "does not build: " + why;
        }
        if (why.empty()) continue;
        if (error) {
            if (ok) *error = file + ": " + why;
        } else {
            engine::Log::Error("Glow: shader {} {}", file, why);
        }
        ok = false;
    }
    return ok;
}

Material& CrossFlare_Pirl::BlurMat() {
    return Made(m_blurMat, m_blurShader);
}
Material& CrossFlare_Pirl::CutoffMat() {
    return Made(m_cutoffMat, m_cutoffShader);
}
Material& CrossFlare_Pirl::BlendMat() {
    return Made(m_blendMat, m_blendShader);
}

CrossFlare_Pirl::Sizes CrossFlare_Pirl::TextureSizes(int width, int height, float blurSize) {
    const float divisor = std::max(blurSize, kMinBlurSize);
    // A blur size so large that the cutoff texture would vanish still leaves it one pixel each way.
    const int aWidth = std::max(int(std::floor(width * 0.0625f / divisor)), 1);
    const int aHeight = std::max(int(std::floor(height * 0.0625f / divisor)), 1);
    return {aWidth, aHeight, std::max(std::min(4 * aWidth, width / 2), 1),
            std::max(std::min(4 * aHeight, height / 2), 1)};
}

std::array<Vector4, 4> CrossFlare_Pirl::StreakOffsets(Vector2 dir, bool perpendicular) {
    const float length = glm::length(dir);
    // A zero direction cannot be normalised, since dividing by its length would give NaN, so the
    // horizontal axis stands in for it.
    const Vector2 u = length > 0 ? dir / length : Vector2(1, 0);
    // Swapping the components and negating one turns the direction by a quarter: (1, 0) becomes
    // (0, 1).
    const Vector2 d = perpendicular ? Vector2(-u.y, u.x) : u;
    std::array<Vector4, 4> offsets{};
    for (int n = 1; n <= 4; ++n) {
        // Each vector packs two neighbouring steps, in xy and zw. For direction (1, 0) the first
        // holds (1, 0, 2, 0) and the last (7, 0, 8, 0), so four vectors cover distances 1 to 8.
        const float k = float(2 * n - 1);
        offsets[size_t(n - 1)] = Vector4(d.x * k, d.y * k, d.x * (k + 1), d.y * (k + 1));
    }
    return offsets;
}

void CrossFlare_Pirl::Start() {
    engine::SceneRenderSystem* system = engine::SceneRenderSystem::Current();
    if (!system) {  // nothing draws: no image effects here
        SetEnabled(false);
        return;
    }
    CutoffMat();
    BlurMat();
    BlendMat();
    if (!system->renderer().IsNull() && !RegisterCrossFlareShaders(system->renderer())) SetEnabled(false);
    // The level is still covered by the scene change: what the level will draw with, the glow's passes
    // too, is made ready now rather than in the frame that first shows it.
    system->renderer().WarmUp();

    auto camera = GetComponent<engine::Camera>();
    auto object = engine::GameObject::Create("BlurMaskCamera", engine::Ref<engine::Transform>(&transform()));
    m_maskCamera = object->AddComponent<engine::Camera>();
    if (camera) {
        m_maskCamera->fieldOfView = camera->fieldOfView;
        m_maskCamera->nearClipPlane = camera->nearClipPlane;
        m_maskCamera->farClipPlane = camera->farClipPlane;
        m_maskCamera->rect = camera->rect;
        m_maskCamera->depth = camera->depth - 1;  // drawn before the camera composes its picture
    }
    m_maskCamera->clearFlags = engine::ClearFlags::SolidColor;
    m_maskCamera->backgroundColor = engine::Color(0, 0, 0, 1);
    m_maskCamera->cullingMask = m_layerMask;
    FitMaskTexture();
    if (m_blurSize < kMinBlurSize) m_blurSize = kMinBlurSize;
}

void CrossFlare_Pirl::FitMaskTexture() {
    engine::SceneRenderSystem* system = engine::SceneRenderSystem::Current();
    auto camera = GetComponent<engine::Camera>();
    if (!system || !camera || !m_maskCamera) return;
    // The mask is only ever read at the cutoff texture's size, point-sampled: drawn at that size it gives
    // the same picture for a small part of the work.
    const Sizes sizes = TextureSizes(camera->pixelWidth(), camera->pixelHeight(), m_blurSize);
    const int width = sizes.aWidth, height = sizes.aHeight;
    // Runs in each glowing frame, so the texture is kept while its size still fits and replaced
    // only after a change.
    if (m_renderTex && m_renderTex->Width() == width && m_renderTex->Height() == height) return;
    m_renderTex = system->renderer().CreateRenderTexture(width, height, true, engine::TextureFilter::Point);
    // The camera has to be pointed at the new texture, or it would go on drawing into the old one
    // while OnRenderImage reads the new.
    m_maskCamera->targetTexture = m_renderTex;
}

bool CrossFlare_Pirl::AnythingGlows() const {
    return engine::AnyRendererOnLayers(m_layerMask);
}

void CrossFlare_Pirl::LateUpdate() {
    // The mask is drawn only in frames whose picture glows; it follows the camera's size.
    const bool glowing = m_isOpen && AnythingGlows();
    // Set before the early return, so closing the effect or losing the last glowing object also
    // stops the mask camera.
    if (m_maskCamera) m_maskCamera->SetEnabled(glowing);
    if (!glowing) return;
    FitMaskTexture();
    // A camera fitted again to a resized window sees wider or narrower; the mask sees the same.
    if (auto camera = GetComponent<engine::Camera>(); camera && m_maskCamera) {
        // Only the lens values are refreshed; rect and depth keep what Start copied.
        m_maskCamera->fieldOfView = camera->fieldOfView;
        m_maskCamera->nearClipPlane = camera->nearClipPlane;
        m_maskCamera->farClipPlane = camera->farClipPlane;
    }
}

// Depends on the enabled state that LateUpdate gives the mask camera, so the answer fits the
// current frame only after LateUpdate has run.
bool CrossFlare_Pirl::HasWorkThisFrame() const {
    return m_isOpen && m_maskCamera && m_maskCamera->isActiveAndEnabled() && m_renderTex;
}

void CrossFlare_Pirl::OnRenderImage(engine::ImageEffectContext& context, const engine::Texture& source,
                                    const engine::RenderTexture* destination) {
    if (!m_isOpen || !m_renderTex) {
        // The picture must still be passed on when there is no glow, as nothing else here writes
        // the destination.
        context.Blit(source, destination, nullptr);
        return;
    }
    const engine::PixelRect output = context.Output();
    const Sizes sizes = TextureSizes(output.width, output.height, m_blurSize);
    auto a = context.GetTemporary(sizes.aWidth, sizes.aHeight);
    auto b = context.GetTemporary(sizes.bWidth, sizes.bHeight);
    auto c = context.GetTemporary(sizes.bWidth, sizes.bHeight);

    Material& cutoff = CutoffMat();
    cutoff.SetFloat("_LumCutoff", m_lumCutoff);
    cutoff.SetFloat("_Lum", m_lum);
    context.Blit(*m_renderTex, a.get(), &cutoff);

    Material& blur = BlurMat();
    const auto along = StreakOffsets(BlurDir, false);
    // The shader parameters are numbered from 1, the array from 0.
    for (int n = 0; n < 4; ++n) blur.SetVector("_Off" + std::to_string(n + 1), along[size_t(n)]);
    blur.SetVector("_BlurOffset", Vector4(BlurOffset.x, BlurOffset.y, 0, 0));
    blur.SetVector("_Weight1", kWeight1);
    blur.SetVector("_Weight2", kWeight2);
    // This pass must be issued before the offsets are overwritten below, since both passes share
    // one material.
    context.Blit(*a, b.get(), &blur);
    const auto across = StreakOffsets(BlurDir, true);
    for (int n = 0; n < 4; ++n) blur.SetVector("_Off" + std::to_string(n + 1), across[size_t(n)]);
    // Reads the cutoff texture again, not the first streak. The result is two separate lines that
    // cross, where blurring b would spread the light over an area.
    context.Blit(*a, c.get(), &blur);

    Material& blend = BlendMat();
    blend.SetTexture("_BlurTexH", b);
    blend.SetTexture("_BlurTexV", c);
    context.Blit(source, destination, &blend);
    // The streaks go back to the renderer with the camera; the material lets go of them now.
    blend.SetTexture("_BlurTexH", nullptr);
    blend.SetTexture("_BlurTexV", nullptr);
}

void CrossFlare_Pirl::OnDestroy() {
    // Start put the mask camera on an object of its own, so the whole object is destroyed, not
    // just the component. The camera is unset when Start found no render system or never ran.
    if (m_maskCamera) engine::Destroy(engine::Ref<engine::GameObject>(m_maskCamera->gameObject()));
}

}  // namespace brittle
