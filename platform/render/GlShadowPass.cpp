/*
 * Fits an orthographic view to the frame's light and draws the shadow casters through it into one
 * depth texture. Init creates a minimal map so that a texture is published before the first
 * Render, and EnsureMap replaces it when the wanted size changes. Render resets the device's
 * FrameLighting, writes the matrix, mode and strength there, then draws the casters as merged runs
 * or singly. It reads lightDir from the same FrameLighting, so the direction must be set before
 * Render.
 */
#include "platform/render/GlShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <vector>

namespace engine::gl {
namespace {

constexpr int kMinShadowMap = 64;

// The shadow map's side for a screen: the light's size, but no more texels across than the screen has
// pixels across (to a power of two: 1024 for a 1080-wide portrait screen, 512 for a 540-wide window).
int ShadowMapSizeFor(int requested, int screenWidth, int screenHeight) {
    // Starting at 256 lets a screen under 512 on its short side still get up to 256; 1080 steps
    // through 512 to 1024 and stops because 2048 does not fit.
    int fit = 256;
    while (fit * 2 <= std::min(screenWidth, screenHeight)) fit *= 2;
    return std::min(requested, fit);
}

}  // namespace

GlShadowPass::~GlShadowPass() {
    if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
    if (mTexture) glDeleteTextures(1, &mTexture);
}

void GlShadowPass::Init() {
    EnsureMap(kMinShadowMap);
}

void GlShadowPass::EnsureMap(int size) {
    size = std::clamp(size, kMinShadowMap, 4096);
    // mSize starts at 0, below the clamped minimum, so the first call allocates.
    if (size == mSize) return;
    if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
    if (mTexture) glDeleteTextures(1, &mTexture);
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    ApplySampling(TextureFilter::Point, TextureWrap::Clamp);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // glClear obeys the scissor test and the depth mask, so both are set to give the whole new map
    // a defined depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mSize = size;
    // A resize deletes the old texture, so the lighting must receive the new name and size.
    mDevice.Lighting().shadowTexture = mTexture;
    mDevice.Lighting().shadowSize = mSize;
}

void GlShadowPass::Render(const FrameDesc& frame, int screenWidth, int screenHeight) {
    FrameLighting& lighting = mDevice.Lighting();
    // Reset first, so that both early returns below leave shadows off.
    lighting.shadowMode = 0;
    lighting.shadowStrength = 0.0f;
    lighting.shadowMatrix = Matrix4(1.0f);
    if (frame.light.shadows == ShadowMode::Off) return;
    Vector3 center = frame.light.shadowSphereCenter;
    float radius = frame.light.shadowSphereRadius;
    // Without a given sphere, the bounds take in items that cast no shadow too, so that they can
    // receive one.
    if (radius <= 0.0f) {
        bool any = false;
        Bounds all;
        for (const DrawItem& item : frame.items) {
            if (!item.mesh || !item.material) continue;
            Bounds b = TransformBounds(item.mesh->LocalBounds(), item.model);
            all = any ? Bounds{glm::min(all.min, b.min), glm::max(all.max, b.max)} : b;
            any = true;
        }
        if (!any) return;
        center = all.Center();
        radius = std::max(glm::length(all.Extents()), 0.01f);
    }
    EnsureMap(ShadowMapSizeFor(frame.light.shadowMapSize, screenWidth, screenHeight));
    Vector3 dir = lighting.lightDir;
    // lookAt breaks down when up is parallel to the view direction, as under a light shining
    // straight down, so z replaces y there.
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // With a unit dir and radius 5 the eye is 10 back, so the sphere spans depths 5 to 15 of the 0
    // to 20 range, leaving room for casters in front of it.
    Matrix4 view = glm::lookAt(center - dir * (2.0f * radius), center, up);
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 4.0f * radius);
    Matrix4 lightViewProj = proj * view;
    // Maps clip space -1..1 to texture space 0..1, for example -1 * 0.5 + 0.5 = 0.
    Matrix4 toTexture =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    lighting.shadowMatrix = toTexture * lightViewProj;
    lighting.shadowMode = frame.light.shadows == ShadowMode::Hard ? 1 : 2;
    lighting.shadowStrength = std::clamp(frame.light.shadowStrength, 0.0f, 1.0f);

    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Set on each pass because the mode can change while the map keeps its size.
    ApplySampling(lighting.shadowMode == 1 ? TextureFilter::Point : TextureFilter::Bilinear,
                  TextureWrap::Clamp);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, mSize, mSize);
    glDisable(GL_SCISSOR_TEST);
    mDevice.SetState(Blend::Off, true, true, false);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    const Program& p = mDevice.BuiltIn("@ShadowDepth");
    const Program& batched = *p.batched;
    glUseProgram(batched.id);
    // Uniforms belong to a program, so both need the matrix; p is bound last to match using_
    // below.
    glUniformMatrix4fv(batched.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Casters of one material in a row are the merged runs the cameras draw too.
    struct Caster {
        const GlMesh* mesh;
        const DrawItem* item;
    };
    std::vector<Caster> casters;
    for (const DrawItem& item : frame.items) {
        if (!item.castShadows || !item.material) continue;
        if (auto* mesh = dynamic_cast<const GlMesh*>(item.mesh)) casters.push_back({mesh, &item});
    }
    RunLists runLists;
    const Program* using_ = &p;
    // Groups neighbours only, each compared with the run's first caster: materials A, A, B give
    // runs of 2 and 1.
    for (size_t i = 0; i < casters.size();) {
        size_t j = i + 1;
        while (j < casters.size() && j - i < GlBatches::kMaxRun &&
               Batchable(*casters[j].item->material, *casters[i].item->material))
            ++j;
        const MergedRun* run = nullptr;
        if (j - i >= GlBatches::kMinRun) {
            const Program* lit = mDevice.FindProgram(casters[i].item->material->Shader());
            run = FindMergedRun(
                mBatches, runLists, std::span<const Caster>(casters).subspan(i, j - i),
                [lit](const Material& m) { return lit ? SlotColor(*lit, m) : Color(1, 1, 1, 1); },
                mStats.frames);
        }
        // A run that is too short, or for which no merged run is found, is drawn caster by caster
        // with its own model matrix.
        if (run) {
            if (using_ != &batched) glUseProgram(batched.id);
            using_ = &batched;
            mDevice.DrawRun(*run);
            mStats.shadowCasters += static_cast<int>(j - i);
        } else {
            if (using_ != &p) glUseProgram(p.id);
            using_ = &p;
            for (size_t k = i; k < j; ++k) {
                glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(casters[k].item->model));
                glBindVertexArray(casters[k].mesh->Vao());
                glDrawElements(GL_TRIANGLES, casters[k].mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
                ++mStats.shadowCasters;
                ++mStats.drawCalls;
            }
        }
        i = j;
    }
    // Left on, the offset would shift later draws; the shadow framebuffer and viewport stay set,
    // so the caller must bind its own.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::gl
