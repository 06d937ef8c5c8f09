#pragma once
// Internal to the GL renderer: the GL objects behind Mesh, Texture and RenderTexture. Each keeps a weak token
// of the renderer's context, so a resource released after its renderer frees nothing on a context that is
// gone.

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>

#include "platform/render/MeshData.h"
#include "platform/render/RenderResources.h"

namespace engine::gl {

using ContextToken = std::weak_ptr<const int>;

// Interleaved vertex of meshes: attribute 0 position, 1 normal, 2 uv, 3 colour (normalized bytes).
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

class GlMesh final : public Mesh {
public:
    GlMesh(const MeshData& data, const Bounds& bounds, ContextToken context);
    ~GlMesh() override;
    GLuint Vao() const { return mVao; }
    GLuint VertexBuffer() const { return mVbo; }  // MeshVertex, VertexCount() of them
    GLuint IndexBuffer() const { return mIbo; }   // uint32_t, IndexCount() of them
    // A number no other mesh of this process has had (a merged run keys on it, not on the address).
    uint64_t Serial() const { return mSerial; }

private:
    ContextToken mContext;
    GLuint mVao = 0, mVbo = 0, mIbo = 0;
    uint64_t mSerial;
};

class GlTexture final : public Texture {
public:
    GlTexture(const TextureDesc& desc, const void* pixels, ContextToken context);
    ~GlTexture() override;
    bool Update(int x, int y, int width, int height, const void* pixels) override;
    unsigned NativeHandle() const override { return mTexture; }

private:
    ContextToken mContext;
    GLuint mTexture = 0;
};

class GlRenderTexture final : public RenderTexture {
public:
    GlRenderTexture(const TextureDesc& desc, bool depth, ContextToken context);
    ~GlRenderTexture() override;
    bool Update(int x, int y, int width, int height, const void* pixels) override;
    unsigned NativeHandle() const override { return mTexture; }
    GLuint Framebuffer() const { return mFramebuffer; }
    bool Complete() const { return mComplete; }

private:
    ContextToken mContext;
    GLuint mTexture = 0, mDepth = 0, mFramebuffer = 0;
    bool mComplete = false;
};

// Sets filter and wrap of the bound 2D texture.
void ApplySampling(TextureFilter filter, TextureWrap wrap);

// Enables attribute `index` of the bound vertex array and reads it from the bound array buffer: `count`
// components of `type` at `offset` bytes into records of `stride` bytes; bytes are normalized (colours).
void SetVertexAttribute(GLuint index, GLint count, GLenum type, GLsizei stride, size_t offset);
// Attributes 0 to 3 of the bound vertex array (MeshVertex's position, normal, uv and colour) read from
// MeshVertex records in the bound array buffer.
void SetMeshVertexAttributes();

// Attributes 0 (position, of `positionSize` floats), 2 (uv) and 3 (colour) of the bound vertex array read
// from Vertex records (SpriteVertex, OverlayVertex) in the bound array buffer.
template <class Vertex>
void SetStreamAttributes(GLint positionSize) {
    SetVertexAttribute(0, positionSize, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    SetVertexAttribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
    SetVertexAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
}

// A vertex array with its own vertex and index buffers, left bound.
void MakeStream(GLuint& vao, GLuint& vbo, GLuint& ibo);
void DeleteStream(GLuint& vao, GLuint& vbo, GLuint& ibo);

}  // namespace engine::gl
