/*
 * Merges a run of small meshes into one set of GL buffers, so that it is drawn in one call.
 * Batchable decides which materials may share a run, and SlotColor supplies the one value in which
 * they may differ. Find looks a run up by its mesh serials, builds the merged copy on a later
 * frame's request and uploads the pieces' transforms and colours once per frame. EndFrame has to
 * follow the frame's requests with the same frame number: by that number it tells which copies
 * were used and which can be released. A GL context must be current throughout, including in the
 * destructor.
 */
#include "GlBatches.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace engine::gl {

namespace {
constexpr int kTexelsPerSlot = 8;  // the model matrix (4), the normal matrix (3), the colour (1)
}  // namespace

// Walks both colour lists in step with "_Color" left out, so it relies on both being iterated in
// the same order. A material with "_Color" and "_RimColor" matches one with the same "_RimColor"
// alone, since SlotColor fills in the missing "_Color".
bool Batchable(const Material& a, const Material& b) {
    if (&a == &b) return true;
    if (a.Shader() != b.Shader() || a.doubleSided != b.doubleSided || a.Floats() != b.Floats() ||
        a.Vectors() != b.Vectors() || a.Textures() != b.Textures())
        return false;
    auto next = [](auto it, auto end) { return it != end && it->first == "_Color" ? std::next(it) : it; };
    auto i = next(a.Colors().begin(), a.Colors().end()), j = next(b.Colors().begin(), b.Colors().end());
    while (i != a.Colors().end() && j != b.Colors().end()) {
        if (*i != *j) return false;
        i = next(std::next(i), a.Colors().end());
        j = next(std::next(j), b.Colors().end());
    }
    // Both walks must have ended: a colour left over on one side means that the other material
    // lacks it.
    return i == a.Colors().end() && j == b.Colors().end();
}

Color SlotColor(const Program& p, const Material& m) {
    return m.HasColor("_Color") ? m.GetColor("_Color") : p.defaults.GetColor("_Color");
}

GlBatches::~GlBatches() {
    for (MergedRun& run : mRuns) Free(run);
}

// Clearing `built` makes a second call harmless. The serials and lastAsked stay, which is what
// lets Find rebuild the run at once.
void GlBatches::Free(MergedRun& run) {
    if (!run.built) return;
    glDeleteVertexArrays(1, &run.vao);
    GLuint buffers[] = {run.vertices, run.slots, run.indices};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &run.transforms);
    run.built = false;
}

// The spans run in parallel: models needs one entry per mesh, while missing colours become white
// in Upload. The result points into mRuns, so it holds only until the next Find, which may grow
// that vector, or the next EndFrame.
const MergedRun* GlBatches::Find(std::span<const GlMesh* const> meshes,
                                 std::span<const Matrix4* const> models, std::span<const Color> colors,
                                 long long frame) {
    if (meshes.size() < kMinRun || meshes.size() > kMaxRun) return nullptr;
    auto same = [&](const MergedRun& run) {
        if (run.meshes.size() != meshes.size()) return false;
        for (size_t i = 0; i < meshes.size(); ++i)
            if (run.meshes[i] != meshes[i]->Serial()) return false;
        return true;
    };
    auto it = std::find_if(mRuns.begin(), mRuns.end(), same);
    if (it == mRuns.end()) {
        MergedRun run;
        for (const GlMesh* mesh : meshes) run.meshes.push_back(mesh->Serial());
        run.lastAsked = frame;
        mRuns.push_back(std::move(run));
        return nullptr;
    }
    MergedRun& run = *it;
    // A second request within one frame does not count. A run first seen in frame 10 is still
    // refused in frame 10 and built in frame 11. After a failed Build, the updated lastAsked also
    // puts off the next try to a later frame.
    const bool askedBefore = run.lastAsked < frame;
    run.lastAsked = frame;
    if (!run.built && (!askedBefore || !Build(run, meshes))) return nullptr;
    // Only the first request of a frame uploads. Asking again in that frame with other transforms
    // or colours returns the run with the earlier ones.
    if (run.transformsFrame != frame) {
        Upload(run, models, colors);
        run.transformsFrame = frame;
    }
    return &run;
}

bool GlBatches::Build(MergedRun& run, std::span<const GlMesh* const> meshes) {
    size_t vertexCount = 0, indexCount = 0;
    for (const GlMesh* mesh : meshes) {
        vertexCount += static_cast<size_t>(mesh->VertexCount());
        indexCount += static_cast<size_t>(mesh->IndexCount());
    }
    // Returns before any GL object is made, so there is nothing to release.
    if (vertexCount == 0 || indexCount == 0) return false;

    // The vertices are copied buffer to buffer on the GPU; the indices are read back (they move by each
    // mesh's first vertex) and the piece of each vertex is written beside them.
    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    std::vector<float> slots;
    slots.reserve(vertexCount);
    glGenBuffers(1, &run.vertices);
    glBindBuffer(GL_COPY_WRITE_BUFFER, run.vertices);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)), nullptr,
                 GL_STATIC_DRAW);
    // The first vertex of the current mesh within the merged buffer. With meshes of 24 and 8
    // vertices, the second starts at base 24, so its index 3 becomes 27, and each of its 8
    // vertices gets slot 1.
    size_t base = 0;
    bool ok = true;
    for (size_t slot = 0; slot < meshes.size() && ok; ++slot) {
        const GlMesh& mesh = *meshes[slot];
        const auto vertices = static_cast<size_t>(mesh.VertexCount());
        glBindBuffer(GL_COPY_READ_BUFFER, mesh.VertexBuffer());
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0,
                            static_cast<GLintptr>(base * sizeof(MeshVertex)),
                            static_cast<GLsizeiptr>(vertices * sizeof(MeshVertex)));
        glBindBuffer(GL_COPY_READ_BUFFER, mesh.IndexBuffer());
        const auto bytes = static_cast<GLsizeiptr>(static_cast<size_t>(mesh.IndexCount()) * sizeof(uint32_t));
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, bytes, GL_MAP_READ_BIT);
        if (!mapped) {
            ok = false;
            break;
        }
        const auto* from = static_cast<const uint32_t*>(mapped);
        for (int i = 0; i < mesh.IndexCount(); ++i) indices.push_back(from[i] + static_cast<uint32_t>(base));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        slots.insert(slots.end(), vertices, static_cast<float>(slot));
        base += vertices;
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (!ok) {
        // Only the vertex buffer exists at this point. Free skips a run that is not built, so the
        // buffer must be deleted here or it would leak.
        glDeleteBuffers(1, &run.vertices);
        run.vertices = 0;
        return false;
    }

    glGenVertexArrays(1, &run.vao);
    glGenBuffers(1, &run.slots);
    glGenBuffers(1, &run.indices);
    // The vertex array records the buffer bound at the moment each attribute is set, so each
    // buffer is bound just before its attributes. It also records the index buffer, and is
    // therefore unbound before anything else can change that binding.
    glBindVertexArray(run.vao);
    glBindBuffer(GL_ARRAY_BUFFER, run.vertices);
    SetMeshVertexAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, run.slots);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slots.size() * sizeof(float)), slots.data(),
                 GL_STATIC_DRAW);
    SetVertexAttribute(4, 1, GL_FLOAT, sizeof(float), 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, run.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    run.indexCount = static_cast<GLsizei>(indices.size());

    glGenTextures(1, &run.transforms);
    glBindTexture(GL_TEXTURE_2D, run.transforms);
    // Texels hold matrix columns, which must not be mixed with their neighbours. Besides, core
    // OpenGL ES 3.0 cannot filter RGBA32F textures linearly.
    ApplySampling(TextureFilter::Point, TextureWrap::Clamp);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTexelsPerSlot, static_cast<GLsizei>(meshes.size()), 0,
                 GL_RGBA, GL_FLOAT, nullptr);
    run.built = true;
    // No frame has uploaded yet: the value differs from the current frame number, so Find fills
    // the still undefined texture before returning the run.
    run.transformsFrame = -1;
    return true;
}

void GlBatches::Upload(MergedRun& run, std::span<const Matrix4* const> models,
                       std::span<const Color> colors) {
    // One row of 8 RGBA texels, or 32 floats, per piece: floats 0 to 15 are the model matrix, 16
    // to 27 the normal matrix and 28 to 31 the colour. Piece 2 starts at float 64.
    mScratch.resize(models.size() * kTexelsPerSlot * 4);
    float* out = mScratch.data();
    for (size_t slot = 0; slot < models.size(); ++slot) {
        const Matrix4& model = *models[slot];
        std::memcpy(out, &model[0][0], 16 * sizeof(float));
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // scale of (2, 1, 1) gives (0.5, 1, 1). DrawWithTransform computes the same matrix for
        // single meshes.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 3; ++c) {
            out[16 + c * 4 + 0] = normal[c][0];
            out[16 + c * 4 + 1] = normal[c][1];
            out[16 + c * 4 + 2] = normal[c][2];
            out[16 + c * 4 + 3] = 0.0f;
        }
        const Color color = slot < colors.size() ? colors[slot] : Color(1, 1, 1, 1);
        out[28] = color.r, out[29] = color.g, out[30] = color.b, out[31] = color.a;
        out += kTexelsPerSlot * 4;
    }
    // This replaces whatever texture was bound to unit 0, so a draw's own textures have to be
    // bound after Find.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.transforms);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTexelsPerSlot, static_cast<GLsizei>(models.size()), GL_RGBA,
                    GL_FLOAT, mScratch.data());
}

int GlBatches::MergedCount() const {
    return int(std::count_if(mRuns.begin(), mRuns.end(), [](const MergedRun& run) { return run.built; }));
}

void GlBatches::EndFrame(long long frame) {
    // While pieces fly off, the run of what is left changes every frame or two: kept for 60 frames, each
    // merged copy stayed beside the next (16 of 18 built runs undrawn at the bot's peak, 10 of its 11 MB).
    for (MergedRun& run : mRuns)
        if (run.lastAsked < frame) Free(run);
    // A run last asked for in frame 100 is still remembered at the end of frame 160 and forgotten
    // at the end of 161. Whatever is erased here was freed by the loop above, which matters
    // because MergedRun does not delete its GL objects itself.
    std::erase_if(mRuns, [frame](const MergedRun& run) { return frame - run.lastAsked > kKeptFrames; });
}

}  // namespace engine::gl
