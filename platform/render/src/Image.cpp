/*
 * Decodes image files into rows of 8-bit RGBA pixels, reads and sets single pixels, and writes
 * pictures out as PNG. LoadImageFile collects the bytes of a regular file and hands them to
 * DecodeImage, which checks the byte count, then the picture size in the header, before stb_image
 * decodes any pixel. The two implementation macros put the bodies of both stb libraries into this
 * translation unit, so no other one linked with it may define them.
 */
#include "platform/render/Image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 8192  // kMaxImageSide, also inside the decoder
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Color32 Image::At(int x, int y) const {
    // Pixels lie row after row, four bytes each: in a picture 4 wide, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36. The caller keeps the coordinates inside the picture.
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 c) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool DecodeImage(const void* data, size_t size, Image& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    if (size > kMaxImageFileBytes) {
        if (error) *error = "image data too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    // The size from the header first: a picture too large is refused before any pixel is decoded.
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h,
                               &channels)) {
        if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels) {
        if (error) *error = "image too large (" + std::to_string(w) + "x" + std::to_string(h) + " pixels)";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count, so the copy below must use 4.
    stbi_uc* decoded = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w,
                                             &h, &channels, 4);
    if (!decoded) {
        if (error) *error = std::string("cannot decode image: ") + stbi_failure_reason();
        return false;
    }
    // The caller's picture is touched only from here on, so a failed decode leaves it as it was.
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    return true;
}

bool LoadImageFile(const std::string& path, Image& out, std::string* error) {
    // Opened without waiting (a pipe would block), then checked on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open image " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxImageFileBytes) {
        ::close(fd);
        if (error)
            *error = "cannot open image " + path +
                     (S_ISREG(st.st_mode) ? ": larger than " + std::to_string(kMaxImageFileBytes) + " bytes"
                                          : ": not a regular file");
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; the same read is then tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > kMaxImageFileBytes) break;  // grew while read: DecodeImage refuses it
    }
    ::close(fd);
    std::string reason;
    // The reason comes back without the path, which is added here so that the message names the
    // file.
    if (!DecodeImage(bytes.data(), bytes.size(), out, &reason)) {
        if (error) *error = path + ": " + reason;
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    // The encoder is not told the buffer's length, so the size must match exactly: 2x3 pixels need
    // 24 bytes.
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        if (error) *error = "cannot write PNG " + path;
        return false;
    }
    return true;
}

}  // namespace engine
