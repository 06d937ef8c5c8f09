#pragma once
// GPU resources as the renderer hands them out. Each backend (GL, null) implements them; game and engine code
// keep them through shared_ptr, so an asset cache can drop a resource once nothing else references it.
// A resource may outlive its renderer: it then becomes inert (its destructor frees nothing on a dead
// context).

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

// Axis-aligned box in a mesh's local units.
struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    virtual ~Mesh() = default;
    int VertexCount() const { return mVertexCount; }
    int IndexCount() const { return mIndexCount; }
    const Bounds& LocalBounds() const { return mBounds; }

protected:
    Mesh(int vertexCount, int indexCount, const Bounds& bounds)
        : mVertexCount(vertexCount), mIndexCount(indexCount), mBounds(bounds) {}

private:
    int mVertexCount;
    int mIndexCount;
    Bounds mBounds;
};

enum class TextureFormat {
    Rgba8,   // four bytes per pixel, straight (not premultiplied) alpha
    Alpha8,  // one byte per pixel, sampled as (1, 1, 1, a): glyph atlases and masks
};

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
};

// Pixel rows passed to and from textures run top row first (the order of image files). Texture coordinates
// have (0, 0) at the bottom-left of the picture, for image textures and render textures alike.
class Texture {
public:
    virtual ~Texture() = default;
    int Width() const { return mDesc.width; }
    int Height() const { return mDesc.height; }
    const TextureDesc& Desc() const { return mDesc; }

    // Replaces a region with tightly packed pixels of the texture's format (x, y from the top-left).
    // Out-of-range regions are clipped; returns false when nothing of the region lies inside.
    virtual bool Update(int x, int y, int width, int height, const void* pixels) = 0;
    // The backend's name for the texture (a GL texture id); 0 in the null renderer.
    virtual unsigned NativeHandle() const = 0;

protected:
    explicit Texture(const TextureDesc& desc) : mDesc(desc) {}

private:
    TextureDesc mDesc;
};

// A colour texture (RGBA8) with an optional depth buffer that cameras and full-screen passes render into.
class RenderTexture : public Texture {
public:
    bool HasDepth() const { return mHasDepth; }

protected:
    RenderTexture(const TextureDesc& desc, bool hasDepth) : Texture(desc), mHasDepth(hasDepth) {}

private:
    bool mHasDepth;
};

}  // namespace engine
