/*
 * Draws a frame's particles for one camera, in two separate passes. Batches with a mesh draw it
 * once per particle through the device, with a material; batches without one become camera-facing
 * quads, built on the CPU and drawn with one call per batch. Both passes skip empty batches and
 * layers the camera does not see. Init must come before DrawSprites, which refills the same stream
 * buffers for each batch.
 */
#include "platform/render/GlParticles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::gl {
namespace {

struct SpriteVertex {
    float position[3];
    float uv[2];
    Color32 color;
};

// Clamps before scaling, since values outside 0 to 1 would wrap in a byte. A channel of 0.5 gives
// 127.5, rounded to 128.
Color32 ToColor32(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void GlParticles::Init() {
    MakeStream(mVao, mVbo, mIbo);
    SetStreamAttributes<SpriteVertex>(3);
}

GlParticles::~GlParticles() {
    DeleteStream(mVao, mVbo, mIbo);
}

void GlParticles::DrawMeshes(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj) {
    for (const ParticleBatch& batch : frame.particles) {
        if (!batch.mesh || batch.particles.empty() || !CameraSeesLayer(camera, batch.layer)) continue;
        auto* mesh = dynamic_cast<const GlMesh*>(batch.mesh);
        const Material& material = batch.material ? *batch.material : mMeshMaterial;
        const Program* p = mDevice.FindProgram(material.Shader());
        // The cast gives null for a mesh of another type, and a program of another kind does not
        // fit mesh drawing; either way the whole batch is skipped.
        if (!mesh || !p || p->kind != ProgramKind::Mesh) continue;
        mDevice.SetState(Blend::Alpha, true, true, !material.doubleSided);
        glUseProgram(p->id);
        mDevice.SetFrameUniforms(*p, viewProj, camera.position);
        for (const ParticleInstance& particle : batch.particles) {
            // Read from right to left: the mesh is scaled and turned about its own origin, then
            // moved to the particle's place.
            Matrix4 model = glm::translate(Matrix4(1.0f), particle.position) *
                            glm::mat4_cast(particle.rotation) *
                            glm::scale(Matrix4(1.0f), Vector3(particle.size));
            mDevice.DrawMesh(*p, material, *mesh, model, &particle.color);
        }
        mStats.particlesDrawn += static_cast<int>(batch.particles.size());
    }
}

void GlParticles::DrawSprites(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj) {
    for (const ParticleBatch& batch : frame.particles)
        if (!batch.mesh && !batch.particles.empty() && CameraSeesLayer(camera, batch.layer))
            DrawSpriteBatch(batch, camera, viewProj);
}

void GlParticles::DrawSpriteBatch(const ParticleBatch& batch, const CameraDesc& camera,
                                  const Matrix4& viewProj) {
    // The quads are spanned by the camera's right and up axes, so they face its view plane. A
    // particle's own rotation plays no part here.
    Quaternion q = glm::normalize(camera.rotation);
    Vector3 right = q * Vector3(1, 0, 0);
    Vector3 up = q * Vector3(0, 1, 0);
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(batch.particles.size() * 4);
    indices.reserve(batch.particles.size() * 6);
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleInstance& particle : batch.particles) {
        auto base = static_cast<uint32_t>(vertices.size());
        Color32 color = ToColor32(particle.color);
        float half = particle.size * 0.5f;
        for (const auto& c : corners) {
            Vector3 p = particle.position + (right * c[0] + up * c[1]) * half;
            // The corner signs also give the texture coordinates: -1 maps to 0 and 1 to 1.
            vertices.push_back({{p.x, p.y, p.z}, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, color});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The second particle has base
        // 4 and gets 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    const Program& p = mDevice.BuiltIn("@Sprite");
    // Sprites are hidden by nearer solid things but write no depth, so overlapping quads do not
    // cut each other out. They blend in batch order; nothing here sorts them.
    mDevice.SetState(batch.additive ? Blend::Additive : Blend::Alpha, true, false, false);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.hasTexture, batch.texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  batch.texture ? batch.texture->NativeHandle() : mDevice.White().NativeHandle());
    // The vertex array carries the index buffer binding, so it must be bound before the index
    // upload below.
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++mStats.drawCalls;
    mStats.particlesDrawn += static_cast<int>(batch.particles.size());
}

}  // namespace engine::gl
