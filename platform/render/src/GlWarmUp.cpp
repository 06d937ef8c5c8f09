#include "GlWarmUp.h"

#include <array>
#include <vector>

namespace engine::gl {
namespace {

// A triangle that covers the viewport with identity transforms.
MeshData CoveringTriangle() {
    MeshData m;
    m.positions = {Vector3(-1, -1, 0.5f), Vector3(3, -1, 0.5f), Vector3(-1, 3, 0.5f)};
    m.normals.assign(3, Vector3(0, 0, -1));
    m.uvs = {Vector2(0, 0), Vector2(2, 0), Vector2(0, 2)};
    m.indices = {0, 1, 2};
    return m;
}

// Draws go to the first pixel only: the warm-up's cost is the compiling, not the filling.
void OnePixelOf(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
}

}  // namespace

void GlWarmUp::Run(const FrameDesc& frame, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return;
    // The shadow map's sampling (point for hard shadows, bilinear for soft) is part of what is compiled.
    const std::string shadow = std::to_string(mDevice.Lighting().shadowMode);

    // Mesh programs with the materials the frame draws them with: the textures a material binds (their
    // format, filtering, and whether their sides are powers of two) are part of what is compiled too.
    struct MeshUse {
        const Program* program;
        const Material* material;
        std::string key;
    };
    std::vector<MeshUse> meshUses;
    auto addMesh = [&](const Material& material) {
        const Program* p = mDevice.FindProgram(material.Shader());
        if (!p || p->kind != ProgramKind::Mesh) return;
        std::string key = "mesh " + std::to_string(p->id) + " " + shadow;
        for (const MaterialUniform& u : p->materialUniforms)
            if (const Texture* t = u.type == GL_SAMPLER_2D ? material.GetTexture(u.name).get() : nullptr)
                key += " " + std::to_string(t->NativeHandle());
        for (const MeshUse& use : meshUses)
            if (use.key == key) return;
        meshUses.push_back({p, &material, std::move(key)});
    };
    const Material lit("Lit");
    addMesh(lit);  // mesh particles without a material of their own
    for (const DrawItem& item : frame.items)
        if (item.material) addMesh(*item.material);
    for (const ParticleBatch& batch : frame.particles)
        if (batch.material) addMesh(*batch.material);
    std::vector<const Program*> fullScreen;
    for (const std::string& name : mDevice.ProgramNames(ProgramKind::FullScreen))
        if (const Program* p = mDevice.FindProgram(name)) fullScreen.push_back(p);

    // What is new this time, before anything is made for it.
    bool any = !mWarmed.count("sprites") || !mWarmed.count("copies");
    for (const MeshUse& use : meshUses) any = any || !mWarmed.count(use.key);
    for (const Program* p : fullScreen) any = any || !mWarmed.count("full " + std::to_string(p->id));
    if (!any) return;

    // The scratch of the warm-up, freed again at the end: a triangle, a merged run of three, targets like
    // those of a camera with image effects (colour and depth) and of its passes (colour only), and sources
    // like a pass's (sides not powers of two, bilinear; and the glow's point-sampled mask).
    const MeshData triangle = CoveringTriangle();
    const GlMesh meshA(triangle, MeshBounds(triangle), mDevice.Token()),
        meshB(triangle, MeshBounds(triangle), mDevice.Token()),
        meshC(triangle, MeshBounds(triangle), mDevice.Token());
    GlBatches batches;
    const std::array<const GlMesh*, 3> meshes{&meshA, &meshB, &meshC};
    const Matrix4 identity(1.0f);
    const std::array<const Matrix4*, 3> models{&identity, &identity, &identity};
    const std::array<Color, 3> colors{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)};
    batches.Find(meshes, models, colors, 1);  // a run is merged the second frame it is asked for
    const MergedRun* run = batches.Find(meshes, models, colors, 2);
    TextureDesc desc{6, 10, TextureFormat::Rgba8, TextureFilter::Bilinear, TextureWrap::Clamp};
    GlRenderTexture scene(desc, true, mDevice.Token()), pass(desc, false, mDevice.Token());
    auto bilinear = std::make_shared<GlRenderTexture>(desc, false, mDevice.Token());
    desc.filter = TextureFilter::Point;
    GlRenderTexture pointSource(desc, false, mDevice.Token());
    const std::array<GLuint, 2> sceneTargets{0u, scene.Framebuffer()};

    for (const MeshUse& use : meshUses) {
        if (!First(use.key)) continue;
        const Program& p = *use.program;
        struct State {
            Blend blend;
            bool depthWrite;
        };
        std::vector<State> states{{Blend::Off, true}};
        if (p.blended || p.fadeable) states.push_back({Blend::Alpha, false});  // blended items
        if (use.material == &lit) states.push_back({Blend::Alpha, true});      // mesh particles
        for (GLuint target : sceneTargets) {
            OnePixelOf(target);
            for (const State& state : states) {
                mDevice.SetState(state.blend, true, state.depthWrite, false);
                glUseProgram(p.id);
                mDevice.SetFrameUniforms(p, identity, Vector3(0.0f));
                mDevice.SetMaterialUniforms(p, *use.material, nullptr, nullptr);
                mDevice.DrawWithTransform(p, meshA, identity);
            }
            if (p.batched && run) {
                mDevice.SetState(Blend::Off, true, true, false);
                glUseProgram(p.batched->id);
                mDevice.SetFrameUniforms(*p.batched, identity, Vector3(0.0f));
                mDevice.SetMaterialUniforms(*p.batched, *use.material, nullptr, nullptr);
                mDevice.DrawRun(*run);
            }
        }
    }

    // A camera with image effects that does not clear copies what is under it into its picture first: a
    // copy between formats is a program of the driver's own.
    if (First("copies")) {
        for (GLuint from : {0u, pass.Framebuffer()}) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.Framebuffer());
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }

    for (const Program* p : fullScreen) {
        if (!First("full " + std::to_string(p->id))) continue;
        // Every texture a pass reads is a pass's scratch texture or a camera's picture.
        Material sources(p->defaults);
        for (const MaterialUniform& u : p->materialUniforms)
            if (u.type == GL_SAMPLER_2D) sources.SetTexture(u.name, bilinear);
        for (GLuint target : {0u, pass.Framebuffer()}) {
            OnePixelOf(target);
            for (const GlRenderTexture* source :
                 std::array<const GlRenderTexture*, 2>{bilinear.get(), &pointSource}) {
                mDevice.SetState(Blend::Off, false, false, false);
                glUseProgram(p->id);
                mDevice.SetMaterialUniforms(*p, sources, nullptr, source);
                glUniform4f(p->texelSize, 1.0f / 6.0f, 0.1f, 6.0f, 10.0f);
                glBindVertexArray(mDevice.EmptyVao());
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    }

    if (First("sprites")) {
        ParticleBatch sparks;
        sparks.particles.push_back(ParticleInstance{});
        const CameraDesc camera;
        for (GLuint target : sceneTargets) {
            OnePixelOf(target);
            for (bool additive : {false, true}) {
                sparks.additive = additive;
                mParticles.DrawSpriteBatch(sparks, camera, identity);
            }
        }
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gl
