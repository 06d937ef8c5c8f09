/*
 * Draws the interface over the finished picture on the default framebuffer. Draw joins the usable
 * batches into one vertex and one index list, uploads them only when they differ from the last
 * upload, then draws one index range per batch with its own texture and scissor. Batches keep the
 * frame's order and there is no depth test, so later ones cover earlier ones. Init must run before
 * the first Draw, as it makes the buffers used here.
 */
#include "platform/render/GlOverlays.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

void GlOverlays::Init() {
    MakeStream(mVao, mVbo, mIbo);
    SetStreamAttributes<OverlayVertex>(2);
}

GlOverlays::~GlOverlays() {
    DeleteStream(mVao, mVbo, mIbo);
}

void GlOverlays::Draw(const FrameDesc& frame, int screenWidth, int screenHeight) {
    if (frame.overlays.empty()) return;
    struct Range {
        const OverlayBatch* batch;
        size_t first, count;
    };
    std::vector<Range> ranges;
    mVertices.clear();
    mIndices.clear();
    for (const OverlayBatch& batch : frame.overlays) {
        if (batch.vertices.empty()) continue;
        if (batch.scissor && (batch.scissor->width <= 0 || batch.scissor->height <= 0)) continue;
        // Indices count from the batch's own first vertex; base shifts them into the joined list.
        // After a batch of 4 vertices, the next one's index 2 becomes 6.
        const auto base = static_cast<uint32_t>(mVertices.size());
        const size_t first = mIndices.size();
        if (batch.indices.empty()) {
            // Rounding down to whole triangles: 7 vertices without indices give 6, and the last is
            // not drawn.
            for (uint32_t i = 0; i < batch.vertices.size() / 3 * 3; ++i) mIndices.push_back(base + i);
        } else {
            // Indices past the vertices would read outside the batch: such a batch is dropped whole.
            uint32_t last = *std::max_element(batch.indices.begin(), batch.indices.end());
            // Checked before anything of the batch is appended, so dropping it leaves both lists
            // as they were.
            if (last >= batch.vertices.size()) {
                mDevice.WarnOnce("overlay", "an overlay batch has indices past its vertices; not drawn");
                continue;
            }
            for (size_t i = 0; i < batch.indices.size() / 3 * 3; ++i)
                mIndices.push_back(base + batch.indices[i]);
        }
        mVertices.insert(mVertices.end(), batch.vertices.begin(), batch.vertices.end());
        ranges.push_back({&batch, first, mIndices.size() - first});
    }
    if (ranges.empty()) return;
    // Bound before the uploads because the index buffer binding belongs to the vertex array; the
    // index upload goes to whatever buffer this array holds.
    glBindVertexArray(mVao);
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    if (!same(mVertices, mUploadedVertices) || !same(mIndices, mUploadedIndices)) {
        glBindBuffer(GL_ARRAY_BUFFER, mVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(OverlayVertex)),
                     mVertices.data(), GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(uint32_t)),
                     mIndices.data(), GL_DYNAMIC_DRAW);
        // Swapping keeps the uploaded data for the next comparison and reuses the memory. From
        // here on mVertices and mIndices hold older data, so drawing relies on the ranges alone.
        mUploadedVertices.swap(mVertices);
        mUploadedIndices.swap(mIndices);
        ++mStats.overlayUploads;
    }

    const Program& p = mDevice.BuiltIn("@Overlay");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    mDevice.SetState(Blend::Alpha, false, false, false);
    glUseProgram(p.id);
    Matrix4 projection =
        glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
    const GLuint white = mDevice.White().NativeHandle();
    for (const Range& range : ranges) {
        const OverlayBatch& batch = *range.batch;
        if (batch.scissor) {
            const PixelRect& s = *batch.scissor;
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.x, s.y, s.width, s.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->NativeHandle() : white);
        if (p.distanceSpread >= 0)
            glUniform1f(p.distanceSpread, batch.texture ? batch.distanceFieldSpread : 0.0f);
        if (range.count > 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.first * sizeof(uint32_t)));
        ++mStats.drawCalls;
        ++mStats.overlayBatches;
    }
    // Scissoring also clips clears, so leaving it on would confine later ones to the last batch's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gl
