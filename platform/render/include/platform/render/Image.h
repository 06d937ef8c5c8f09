#pragma once
// RGBA8 pictures in memory, PNG files in and out (stb_image, stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Rows run top row first; four bytes per pixel (straight alpha).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left; callers keep inside the picture.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
};

// Pictures come from files anyone can replace, so both are bounded before anything is decoded: at most
// kMaxImageFileBytes of file, kMaxImageSide pixels a side and kMaxImagePixels pixels in all (64 MiB
// decoded); a larger picture is refused with its size named.
inline constexpr size_t kMaxImageFileBytes = 32u << 20;
inline constexpr int kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

// Decodes PNG, JPEG, BMP or TGA bytes to RGBA8. On failure returns false with a one-line reason.
bool DecodeImage(const void* data, size_t size, Image& out, std::string* error);
// Reads a regular file of at most kMaxImageFileBytes and decodes it.
bool LoadImageFile(const std::string& path, Image& out, std::string* error);
// Writes a PNG; false with a one-line reason when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
