#include "platform/render/GlScenePass.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace engine::gl {
namespace {

// The six planes of a view-projection's frustum (inside: dot(plane.xyz, p) + plane.w >= 0).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

// Whether any part of a world box may be inside the frustum (conservative: boxes near a corner pass).
bool BoxInFrustum(const std::array<Vector4, 6>& planes, const Bounds& box) {
    for (const Vector4& plane : planes) {
        const Vector3 n(plane);
        const Vector3 farthest(n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                               n.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(n, farthest) + plane.w < 0.0f) return false;
    }
    return true;
}

// Whether two materials draw alike (the same object, or equal copies: a renderer's own material).
bool SameMaterial(const Material& a, const Material& b) {
    return &a == &b || a == b;
}

}  // namespace

void GlScenePass::Draw(const FrameDesc& frame, const CameraDesc& camera, const Matrix4& viewProj) {
    struct Entry {
        const DrawItem* item;
        const Program* program;
        const GlMesh* mesh;
        float distance;
    };
    std::vector<Entry> opaque, blended;
    const std::array<Vector4, 6> frustum = FrustumPlanes(viewProj);
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || !CameraSeesLayer(camera, item.layer)) continue;
        auto* mesh = dynamic_cast<const GlMesh*>(item.mesh);
        if (!mesh) {
            mDevice.WarnOnce("mesh", "a draw item's mesh does not come from this renderer; not drawn");
            continue;
        }
        const Program* p = mDevice.FindProgram(item.material->Shader());
        if (!p || p->kind != ProgramKind::Mesh) continue;
        const Bounds world = TransformBounds(mesh->LocalBounds(), item.model);
        if (!BoxInFrustum(frustum, world)) {
            ++mStats.itemsCulled;
            continue;
        }
        Vector3 center = world.Center();
        float distance = glm::length(center - camera.position);
        (mDevice.IsBlended(*p, *item.material) ? blended : opaque).push_back({&item, p, mesh, distance});
    }
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    // Consecutive items of one material, or of equal copies of it, share its state: the program, the
    // frame's and the material's uniforms are set once, then each piece sets its transform. A run of
    // copies that differ in "_Color" alone (the pieces of an object) is one call once it is merged.
    const Program* bound = nullptr;
    const Material* boundMaterial = nullptr;
    int boundState = -1;
    auto draw = [&](const Entry& e, Blend blend) {
        const Material& material = *e.item->material;
        const int state = static_cast<int>(blend) * 2 + (material.doubleSided ? 1 : 0);
        if (state != boundState) {
            mDevice.SetState(blend, true, blend == Blend::Off, !material.doubleSided);
            boundState = state;
        }
        if (e.program != bound) {
            glUseProgram(e.program->id);
            mDevice.SetFrameUniforms(*e.program, viewProj, camera.position);
            bound = e.program;
            boundMaterial = nullptr;
        }
        if (!boundMaterial || !SameMaterial(material, *boundMaterial)) {
            mDevice.SetMaterialUniforms(*e.program, material, nullptr, nullptr);
            boundMaterial = &material;
        }
        mDevice.DrawWithTransform(*e.program, *e.mesh, e.item->model);
        ++mStats.itemsDrawn;
    };
    for (size_t i = 0; i < opaque.size();) {
        const Entry& e = opaque[i];
        size_t j = i + 1;
        if (e.program->batched)
            while (j < opaque.size() && j - i < GlBatches::kMaxRun && opaque[j].program == e.program &&
                   Batchable(*opaque[j].item->material, *e.item->material))
                ++j;
        const MergedRun* run = nullptr;
        if (j - i >= GlBatches::kMinRun) {
            run = FindMergedRun(
                mBatches, mRunLists, std::span<const Entry>(opaque).subspan(i, j - i),
                [&e](const Material& m) { return SlotColor(*e.program, m); }, mStats.frames);
            boundMaterial = nullptr;  // an upload of transforms may have bound another texture
        }
        if (!run) {
            for (size_t k = i; k < j; ++k) draw(opaque[k], Blend::Off);
            i = j;
            continue;
        }
        const Program& p = *e.program->batched;
        const Material& material = *e.item->material;
        const int state = static_cast<int>(Blend::Off) * 2 + (material.doubleSided ? 1 : 0);
        if (state != boundState) {
            mDevice.SetState(Blend::Off, true, true, !material.doubleSided);
            boundState = state;
        }
        glUseProgram(p.id);
        mDevice.SetFrameUniforms(p, viewProj, camera.position);
        mDevice.SetMaterialUniforms(p, material, nullptr, nullptr);
        bound = &p;
        boundMaterial = &material;
        mDevice.DrawRun(*run);
        mStats.itemsDrawn += static_cast<int>(j - i);
        i = j;
    }
    bound = nullptr;
    boundState = -1;

    mParticles.DrawMeshes(frame, camera, viewProj);
    for (const Entry& e : blended) draw(e, Blend::Alpha);
    mParticles.DrawSprites(frame, camera, viewProj);
}

}  // namespace engine::gl
