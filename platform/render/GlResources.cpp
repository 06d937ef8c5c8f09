/*
 * Turns mesh data, pictures and render targets into GL objects and frees them again. Each object
 * holds a context token, and its destructor makes GL calls only while that token is alive. Picture
 * rows arrive top first and are flipped on upload, both for whole textures and for partial
 * updates. Constructors and updates bind what they work on and mostly leave it bound, so callers
 * cannot count on earlier bindings surviving.
 */
#include "platform/render/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine::gl {
namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 0.5 gives 127.5 and
// rounds to 128, 1.7 gives 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::Alpha8 ? 1 : 4;
}

}  // namespace

// Acts on the texture bound to GL_TEXTURE_2D, so bind first. The minifying filter is set to one
// without mipmaps because only level 0 is uploaded here; GL's default filter expects a full mipmap
// chain and would leave the texture incomplete.
void ApplySampling(TextureFilter filter, TextureWrap wrap) {
    GLint f = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// Records the attribute in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call. Bytes are normalized, so
// 255 reaches the shader as 1.0; floats pass as they are.
void SetVertexAttribute(GLuint index, GLint count, GLenum type, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

// The indices 0 to 3 must agree with the layout locations in the mesh vertex shaders' source.
void SetMeshVertexAttributes() {
    const GLsizei stride = sizeof(MeshVertex);
    SetVertexAttribute(0, 3, GL_FLOAT, stride, offsetof(MeshVertex, position));
    SetVertexAttribute(1, 3, GL_FLOAT, stride, offsetof(MeshVertex, normal));
    SetVertexAttribute(2, 2, GL_FLOAT, stride, offsetof(MeshVertex, uv));
    SetVertexAttribute(3, 4, GL_UNSIGNED_BYTE, stride, offsetof(MeshVertex, color));
}

// Interleaves the separate arrays into one vertex buffer. Normals must be as many as positions;
// uvs and colours may be empty, otherwise they too need one entry for each position, as they are
// indexed without a check.
GlMesh::GlMesh(const MeshData& data, const Bounds& bounds, ContextToken context)
    : Mesh(static_cast<int>(data.positions.size()), static_cast<int>(data.indices.size()), bounds),
      mContext(std::move(context)) {
    static uint64_t serials = 0;
    // Counts up from 1 and is not handed out again, unlike GL names, which the driver may reuse
    // after a delete.
    mSerial = ++serials;
    std::vector<MeshVertex> vertices(data.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        const Vector3& p = data.positions[i];
        const Vector3& n = data.normals[i];
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        // Without uvs every vertex sits at the middle of the texture: plain colour, no ground fade.
        Vector2 uv = data.uvs.empty() ? Vector2(0.5f) : data.uvs[i];
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        Color c = data.colors.empty() ? Color(1, 1, 1, 1) : data.colors[i];
        v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b),
        v.color[3] = ToByte(c.a);
    }
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glGenBuffers(1, &mIbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state, so it must be made while
    // mVao is bound; drawing then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    SetMeshVertexAttributes();
    // Unbound so that a later element buffer binding elsewhere does not replace this mesh's
    // indices.
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    // With the context gone its objects are gone too, and the same names could belong to another
    // context's objects.
    if (mContext.expired()) return;
    glDeleteVertexArrays(1, &mVao);
    glDeleteBuffers(1, &mVbo);
    glDeleteBuffers(1, &mIbo);
}

namespace {

// WebGL 2 has no texture swizzle. There an alpha-only texture is kept as luminance-alpha instead, each pixel
// a (255, alpha) pair, which samples as the swizzled red texture does: (1, 1, 1, alpha).
#if defined(__EMSCRIPTEN__)
constexpr bool kSwizzleAlpha = false;
#else
constexpr bool kSwizzleAlpha = true;
#endif

// Alpha bytes {0, 128} become {255, 0, 255, 128}.
std::vector<uint8_t> LuminanceAlpha(const uint8_t* alpha, size_t count) {
    std::vector<uint8_t> pairs(count * 2, 255);
    for (size_t i = 0; i < count; ++i) pairs[i * 2 + 1] = alpha[i];
    return pairs;
}

}  // namespace

// Allocates level 0 at the full size, which Update later writes into. Null pixels give a texture
// of zeros, not undefined contents.
GlTexture::GlTexture(const TextureDesc& desc, const void* pixels, ContextToken context)
    : Texture(desc), mContext(std::move(context)) {
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    ApplySampling(desc.filter, desc.wrap);
    // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 picture 5 pixels wide
    // would be read as 8 bytes a row instead of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool alpha = desc.format == TextureFormat::Alpha8;
    // The single channel is stored as red; the swizzle makes shaders see white with that value as
    // alpha, so they need no case of their own for alpha-only textures.
    if (alpha && kSwizzleAlpha) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    size_t bpp = static_cast<size_t>(BytesPerPixel(desc.format));
    size_t row = static_cast<size_t>(desc.width) * bpp;
    // GL's first row is the bottom one: rows go up flipped, so v = 0 is the bottom of the picture.
    std::vector<uint8_t> flipped(row * static_cast<size_t>(desc.height), 0);
    if (pixels) {
        const uint8_t* src = static_cast<const uint8_t*>(pixels);
        for (int y = 0; y < desc.height; ++y)
            std::memcpy(&flipped[static_cast<size_t>(desc.height - 1 - y) * row],
                        src + static_cast<size_t>(y) * row, row);
    }
    if (alpha && !kSwizzleAlpha) {
        std::vector<uint8_t> pairs = LuminanceAlpha(flipped.data(), flipped.size());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, desc.width, desc.height, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, pairs.data());
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, desc.width, desc.height, 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
}

GlTexture::~GlTexture() {
    if (!mContext.expired()) glDeleteTextures(1, &mTexture);
}

// Takes a rectangle in top-down picture coordinates and clips it to the texture. Returns false,
// with nothing uploaded, for null pixels, an expired context or a rectangle wholly outside.
bool GlTexture::Update(int x, int y, int width, int height, const void* pixels) {
    if (mContext.expired() || !pixels) return false;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, Width()), y1 = std::min(y + height, Height());
    if (x0 >= x1 || y0 >= y1) return false;
    size_t bpp = static_cast<size_t>(BytesPerPixel(Desc().format));
    // The source stride follows the width passed in, not the clipped one: with x = -2 and width =
    // 5, columns 0 to 2 are written and the first 2 pixels of each source row are skipped.
    size_t srcRow = static_cast<size_t>(width) * bpp;
    size_t dstRow = static_cast<size_t>(x1 - x0) * bpp;
    std::vector<uint8_t> rows(dstRow * static_cast<size_t>(y1 - y0));
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    for (int r = y0; r < y1; ++r) {
        const uint8_t* from = src + static_cast<size_t>(r - y) * srcRow + static_cast<size_t>(x0 - x) * bpp;
        // Flips within the clipped block, and the upload's y offset flips the block itself. For
        // height 10, y = 2 and 3 rows, y1 is 5, so the block starts at GL row 5 and picture row 2
        // lands in GL row 7, which is 10 - 1 - 2.
        std::memcpy(&rows[static_cast<size_t>(y1 - 1 - r) * dstRow], from, dstRow);
    }
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool alpha = Desc().format == TextureFormat::Alpha8;
    if (alpha && !kSwizzleAlpha) {
        std::vector<uint8_t> pairs = LuminanceAlpha(rows.data(), rows.size());
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, Height() - y1, x1 - x0, y1 - y0, GL_LUMINANCE_ALPHA,
                        GL_UNSIGNED_BYTE, pairs.data());
        return true;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, Height() - y1, x1 - x0, y1 - y0, alpha ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, rows.data());
    return true;
}

// The colour texture is RGBA8 and clamped whatever format and wrap the description asks for.
// Creation leaves framebuffer 0 bound, so a caller in the middle of drawing to another target must
// bind it again.
GlRenderTexture::GlRenderTexture(const TextureDesc& desc, bool depth, ContextToken context)
    : RenderTexture(desc, depth), mContext(std::move(context)) {
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    ApplySampling(desc.filter, TextureWrap::Clamp);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    if (depth) {
        glGenRenderbuffers(1, &mDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    }
    mComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (mComplete) {
        // glClear obeys the scissor test and the depth mask, so both are reset first, or part of
        // the new target could keep undefined contents. These settings and the clear colour stay
        // changed afterwards.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderTexture::~GlRenderTexture() {
    if (mContext.expired()) return;
    glDeleteFramebuffers(1, &mFramebuffer);
    if (mDepth) glDeleteRenderbuffers(1, &mDepth);
    glDeleteTextures(1, &mTexture);
}

bool GlRenderTexture::Update(int, int, int, int, const void*) {
    // Render textures are drawn into, not uploaded to.
    return false;
}

// Leaves the new vertex array and both buffers bound, so the caller can go straight on to set
// attributes and allocate storage.
void MakeStream(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// Zeroes the names, and GL ignores deletes of 0, so a second call does nothing. It does not check
// for a live context; the caller must have one current.
void DeleteStream(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glDeleteVertexArrays(1, &vao);
    GLuint buffers[] = {vbo, ibo};
    glDeleteBuffers(2, buffers);
    vao = vbo = ibo = 0;
}

}  // namespace engine::gl
