#pragma once
// RGBA8 pictures in memory, PNG files in and out (stb_image, stb_image_write).

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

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

// Decodes PNG, JPEG, BMP or TGA bytes to RGBA8. On failure returns false with a one-line reason.
bool DecodeImage(const void* data, size_t size, Image& out, std::string* error);
bool LoadImageFile(const std::string& path, Image& out, std::string* error);
// Writes a PNG; false with a one-line reason when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
