#pragma once
// A CPU image of RGBA8 pixels (rows top to bottom, 4 bytes per pixel, no row padding), read from and written
// to PNG. Images are what sprites and screenshots are made of; the renderer uploads them as textures.

#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Larger images are refused when read, so a damaged or hostile file cannot ask for gigabytes.
    static constexpr int kMaxDimension = 16384;

    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Reads a PNG file (stb_image also reads JPEG, BMP, TGA; the game ships PNG). Nothing on failure, with
    // the reason (naming the file) in error.
    static std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);
    static std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // Writes the image as PNG. The file is written beside its final name and renamed into place, so a
    // failed or interrupted write never leaves a half image under the name.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    std::vector<uint8_t> EncodePng() const;  // empty when the image is empty

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth == 0 || mHeight == 0; }
    std::span<uint8_t> pixels() { return mPixels; }
    std::span<const uint8_t> pixels() const { return mPixels; }

    // Pixel access; coordinates must be inside the image.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

}  // namespace engine
