// Pictures read from outside are bounded before they are decoded: a header that claims a huge picture, a
// file too large, a device or a pipe are refused with one line, and a picture of sane size reads back.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Image.h"
#include "tests/TempFolder.h"

namespace engine {
namespace {

// The start of a PNG (signature and header chunk) that claims a picture of w x h RGBA pixels.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char((v >> shift) & 0xff));
    png += std::string("\x08\x06\0\0\0", 5);
    png += std::string(4, '\0');  // checksum, not looked at for the size
    png += std::string(64, '\0');
    return png;
}

TEST(ImageFile, PictureClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    struct Case {
        uint32_t w, h;
        const char* reason;
    };
    const Case cases[] = {
        {100000, 100000, "cannot decode image"},  // beyond the decoder's own bound on a side
        {8192, 8192, "image too large (8192x8192 pixels)"},
        {5000, 4000, "image too large (5000x4000 pixels)"},
    };
    for (const Case& c : cases) {
        const std::string png = PngHeader(c.w, c.h);
        Image image;
        std::string error;
        EXPECT_FALSE(DecodeImage(png.data(), png.size(), image, &error)) << c.w << "x" << c.h;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageFile, OnlyABoundedRegularFileIsRead) {
    const brittle::test::TempFolder folder("brittle-image-");
    const std::filesystem::path& dir = folder.path();
    const std::string fifo = (dir / "fifo.png").string(), huge = (dir / "huge.png").string(),
                      good = (dir / "good.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream out(huge); }
    std::filesystem::resize_file(huge, kMaxImageFileBytes + 1);  // sparse: costs no disk
    for (const std::string& path : {std::string("/dev/zero"), fifo, huge}) {
        Image image;
        std::string error;
        EXPECT_FALSE(LoadImageFile(path, image, &error)) << path;
        EXPECT_NE(error.find("cannot open image " + path + ": "), std::string::npos) << error;
    }
    Image small;
    small.width = 3;
    small.height = 2;
    small.pixels.assign(3 * 2 * 4, 200);
    std::string error;
    ASSERT_TRUE(WritePng(good, small, &error)) << error;
    Image back;
    ASSERT_TRUE(LoadImageFile(good, back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, small.pixels);
}

}  // namespace
}  // namespace engine
