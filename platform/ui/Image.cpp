/*
 * Creates, reads, writes and edits RGBA8 images in memory, with stb doing the PNG work. Loading
 * reads the whole file and hands the bytes to the decoder; saving encodes to memory first and
 * touches the disk only once that has succeeded. Failures come back as an empty result or false,
 * with the reason in the caller's string if one was given.
 */
#include "platform/ui/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace engine {

Image::Image(int width, int height, Color32 fill) {
    // A size of zero or less leaves the image empty, with both dimensions 0.
    if (width <= 0 || height <= 0) return;
    mWidth = width;
    mHeight = height;
    // Widened before multiplying, since the product can exceed an int: 50000 x 50000 x 4 is 10
    // billion bytes.
    mPixels.resize(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < mPixels.size(); i += 4) {
        mPixels[i] = fill.r;
        mPixels[i + 1] = fill.g;
        mPixels[i + 2] = fill.b;
        mPixels[i + 3] = fill.a;
    }
}

std::optional<Image> Image::DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no image data");
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) return fail("image data too large");
    int w = 0, h = 0, channels = 0;
    // Reads only the dimensions, so the size limit is applied before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels))
        return fail(std::string("not a readable image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension)
        return fail("image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large");
    // The final 4 makes stb return RGBA whatever the file holds; channels receives the file's own
    // count and is not used further.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return fail(std::string("not a readable image: ") + stbi_failure_reason());
    Image image;
    image.mWidth = w;
    image.mHeight = h;
    // Copied so that stb's buffer can go back through its own free function.
    image.mPixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return image;
}

std::optional<Image> Image::LoadPng(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "image " + path + ": cannot be opened";
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which DecodePng rejects.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    auto image = DecodePng(bytes, &why);
    if (!image && error) *error = "image " + path + ": " + why;
    return image;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // stb wants a plain function pointer, so the lambda captures nothing and gets the output
    // vector through context. It may be called several times, each call appending a piece.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // The last argument is the row stride in bytes. On failure any partial output is dropped, so
    // an empty result means there is no PNG.
    if (!stbi_write_png_to_func(append, &out, mWidth, mHeight, 4, mPixels.data(), mWidth * 4)) out.clear();
    return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = "image " + path + ": " + why;
        return false;
    };
    // Tested first because EncodePng returns nothing for an empty image as well, which would be
    // reported as an encoding failure.
    if (empty()) return fail("the image is empty");
    const std::vector<uint8_t> bytes = EncodePng();
    if (bytes.empty()) return fail("PNG encoding failed");
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return fail("cannot be written");
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk may show up only here; the stream is
        // tested afterwards for that reason.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            return fail("writing failed");
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, so the temporary file can be removed
    // below.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return fail("cannot be replaced: " + ec.message());
    }
    return true;
}

Color32 Image::GetPixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < mWidth && y < mHeight);
    // Rows are stored one after another: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    const uint8_t* p = mPixels.data() + (std::size_t(y) * std::size_t(mWidth) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    assert(x >= 0 && y >= 0 && x < mWidth && y < mHeight);
    uint8_t* p = mPixels.data() + (std::size_t(y) * std::size_t(mWidth) + std::size_t(x)) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace engine
