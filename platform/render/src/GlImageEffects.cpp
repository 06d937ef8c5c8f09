/*
 * Runs a camera's image effects as a chain over pooled scratch textures. SceneTexture takes the
 * first texture from the pool, the camera draws into it, and Apply feeds each effect's result to
 * the next until the last one writes to the camera's output. Callback effects reach the same pool
 * and the same Blit through EffectContext. A texture's inUse flag keeps it from being handed out
 * twice within one camera, and only Apply clears it, so each SceneTexture call needs an Apply
 * after it.
 */
#include "GlImageEffects.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Lives on Apply's stack for the length of the chain, so a callback must not keep a reference to
// it.
class EffectContext final : public ImageEffectContext {
public:
    EffectContext(GlImageEffects& effects, const CameraOutput& output) : mEffects(effects), mOutput(output) {}
    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, TextureFilter filter) override {
        // A callback that keeps halving a size ends at 1 / 2 = 0 in integers; the floor of 1 keeps
        // the request a valid texture size.
        return mEffects.AcquireTemporary(std::max(width, 1), std::max(height, 1), false, filter);
    }
    void Blit(const Texture& source, const RenderTexture* destination, const Material* material) override {
        mEffects.Blit(source, destination, material, mOutput);
    }
    PixelRect Output() const override { return mOutput.rect; }

private:
    GlImageEffects& mEffects;
    CameraOutput mOutput;
};

}  // namespace

std::shared_ptr<GlRenderTexture> GlImageEffects::SceneTexture(const CameraOutput& output,
                                                              ClearFlags clearFlags) {
    auto texture = AcquireTemporary(output.rect.width, output.rect.height, true, TextureFilter::Bilinear);
    if (clearFlags != ClearFlags::SolidColor) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, output.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, texture->Framebuffer());
        // The scissor test also clips framebuffer blits, so a rectangle left from an earlier pass
        // would cut the copy.
        glDisable(GL_SCISSOR_TEST);
        const PixelRect& r = output.rect;
        // The camera's part of the output moves to the texture's origin: x 100 with width 200
        // reads columns 100 to 300 and writes 0 to 200. Both sizes match, so nothing is scaled.
        glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, r.width, r.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    return texture;
}

void GlImageEffects::Apply(std::span<const ImageEffect* const> effects, const CameraOutput& output,
                           std::shared_ptr<GlRenderTexture> scene) {
    EffectContext context(*this, output);
    std::shared_ptr<GlRenderTexture> source = std::move(scene);
    for (size_t i = 0; i < effects.size(); ++i) {
        // Left null for the last effect, which Blit takes as the camera's output. With three
        // effects, the first two get scratch textures and the third gets null.
        std::shared_ptr<GlRenderTexture> destination;
        if (i + 1 < effects.size())
            destination =
                AcquireTemporary(output.rect.width, output.rect.height, false, TextureFilter::Bilinear);
        ++mStats.imageEffectPasses;
        if (effects[i]->material)
            Blit(*source, destination.get(), effects[i]->material, output);
        else
            effects[i]->callback(context, *source, destination.get());
        source = destination;
    }
    // Callbacks' textures are released here too, so the next camera may overwrite one that a
    // callback held on to.
    for (Temporary& t : mTemporaries) t.inUse = false;
}

// Expects the number AcquireTemporary stamps from mStats.frames: a texture last asked for in frame
// 7 survives EndFrame(7) and goes in EndFrame(8).
void GlImageEffects::EndFrame(long long frame) {
    // Held on after the glow of a win for 60 frames, they were still there while the next level was built
    // (the bot's peak through 10 levels 2.6 MB higher).
    std::erase_if(mTemporaries, [frame](const Temporary& t) { return t.lastUsed < frame; });
}

std::shared_ptr<GlRenderTexture> GlImageEffects::AcquireTemporary(int width, int height, bool depth,
                                                                  TextureFilter filter) {
    for (Temporary& t : mTemporaries) {
        // The match is exact, so a changed window size makes new textures while the old ones age
        // out.
        if (!t.inUse && t.depth == depth && t.texture->Width() == width && t.texture->Height() == height &&
            t.texture->Desc().filter == filter) {
            t.inUse = true;
            t.lastUsed = mStats.frames;
            return t.texture;
        }
    }
    TextureDesc desc{width, height, TextureFormat::Rgba8, filter, TextureWrap::Clamp};
    Temporary t;
    t.texture = std::make_shared<GlRenderTexture>(desc, depth, mDevice.Token());
    t.depth = depth;
    t.inUse = true;
    t.lastUsed = mStats.frames;
    mTemporaries.push_back(std::move(t));
    return mTemporaries.back().texture;
}

void GlImageEffects::Blit(const Texture& source, const RenderTexture* destination, const Material* material,
                          const CameraOutput& output) {
    GLuint framebuffer = output.framebuffer;
    PixelRect rect = output.rect;
    if (destination) {
        auto* target = dynamic_cast<const GlRenderTexture*>(destination);
        if (!target) {
            mDevice.WarnOnce("blit",
                             "a full-screen pass targets a texture that does not come from this renderer");
            return;
        }
        framebuffer = target->Framebuffer();
        rect = PixelRect{0, 0, target->Width(), target->Height()};
    }
    // A plain copy is the fallback for a null material, a shader name that is not found and a
    // shader of another kind, so the chain still passes the picture on.
    const Program* p = &mDevice.BuiltIn("@Copy");
    if (material) {
        const Program* found = mDevice.FindProgram(material->Shader());
        if (found && found->kind == ProgramKind::FullScreen)
            p = found;
        else if (found)
            mDevice.WarnOnce(
                "pass:" + material->Shader(),
                "shader " + material->Shader() + " is not a full-screen shader; the pass copies");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    mDevice.SetState(Blend::Off, false, false, false);
    glUseProgram(p->id);
    mDevice.SetMaterialUniforms(*p, material ? *material : p->defaults, nullptr, &source);
    auto w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
    // Step of one texel, then the size: a 256 by 128 source gives 1/256, 1/128, 256, 128.
    glUniform4f(p->texelSize, 1.0f / w, 1.0f / h, w, h);
    glBindVertexArray(mDevice.EmptyVao());
    // One triangle covers the target. No vertex buffer is set up here, but the core profile still
    // wants a vertex array bound for a draw.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++mStats.drawCalls;
}

}  // namespace engine::gl
