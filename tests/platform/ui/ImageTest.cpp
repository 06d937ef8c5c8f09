/*
 * Checks pictures and sprites as plain data, with no window or renderer. Images go out to PNG and
 * back, and broken, oversized or empty ones must be refused with a false result, not a crash. The
 * sprite half works out nine-slice quads by hand for known borders and reads the manifest those
 * borders come from. Parsing and loading share one convention: an empty result on failure, with
 * the reason written to the error string.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Only builds the path; nothing is created until a test writes there.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("brittle_image_") + name)).string();
}

}  // namespace

TEST(Image, PngRoundTripKeepsEveryPixel) {
    // Width and height differ, so rows and columns that were swapped would not pass.
    Image image(37, 21);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.SetPixel(x, y, {uint8_t(x * 7), uint8_t(y * 12), uint8_t(x ^ y), uint8_t(255 - x - y)});
    const std::string path = TempPath("roundtrip.png");
    std::string error;
    ASSERT_TRUE(image.SavePng(path, &error)) << error;
    // A finished save leaves no partial file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    auto loaded = Image::LoadPng(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width(), 37);
    EXPECT_EQ(loaded->height(), 21);
    EXPECT_TRUE(std::equal(image.pixels().begin(), image.pixels().end(), loaded->pixels().begin(),
                           loaded->pixels().end()));
    EXPECT_EQ(loaded->GetPixel(36, 20), (Color32{uint8_t(36 * 7), uint8_t(20 * 12), uint8_t(36 ^ 20), 199}));
    std::filesystem::remove(path);
}

TEST(Image, FailuresAreReportedNotCrashed) {
    std::string error;
    EXPECT_FALSE(Image::LoadPng("/nonexistent/a.png", &error));
    EXPECT_NE(error.find("/nonexistent/a.png"), std::string::npos);

    const std::string garbage = TempPath("garbage.png");
    // The right PNG signature with nonsense after it, so a look at the first bytes is not enough
    // to refuse it.
    std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    EXPECT_FALSE(Image::LoadPng(garbage, &error));
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
    std::filesystem::remove(garbage);

    // A PNG whose header claims a huge size is refused before any allocation.
    std::vector<uint8_t> png = Image(2, 2).EncodePng();
    ASSERT_GT(png.size(), 24u);
    // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk type, high byte
    // first: 0x00100000 is 1048576.
    png[16] = 0x00, png[17] = 0x10, png[18] = 0x00, png[19] = 0x00;  // width 1048576 in the IHDR chunk
    EXPECT_FALSE(Image::DecodePng(png, &error));

    EXPECT_FALSE(Image(4, 4).SavePng("/nonexistent/dir/out.png", &error));
    EXPECT_NE(error.find("/nonexistent/dir/out.png"), std::string::npos);
    // An image without pixels has nothing to encode, so saving fails even though the folder is
    // writable.
    EXPECT_FALSE(Image().SavePng(TempPath("empty.png"), &error));
    EXPECT_TRUE(Image().EncodePng().empty());
}

TEST(Sprite, NineSliceKeepsBordersAndStretchesTheMiddle) {
    // In the order left, right, top, bottom. Quads run row by row from the upper left: 0 is the
    // first corner, 4 the middle, 8 the last corner.
    const SpriteBorder border{20, 30, 10, 40};
    auto quads = NineSliceQuads(100, 80, border, 300, 200);
    ASSERT_EQ(quads.size(), 9u);
    // Corners keep their size and show the image's corners.
    EXPECT_EQ(quads[0].width, 20);
    EXPECT_EQ(quads[0].height, 10);
    // Borders as fractions of the 100 x 80 picture: 20 / 100 across and 10 / 80 down.
    EXPECT_FLOAT_EQ(quads[0].u1, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].v1, 0.125f);
    // The last corner ends at the far edges: 300 - 30 = 270 and 200 - 40 = 160. Its picture part
    // starts at 70 / 100 and 40 / 80.
    EXPECT_EQ(quads[8].x, 270);
    EXPECT_EQ(quads[8].y, 160);
    EXPECT_FLOAT_EQ(quads[8].u0, 0.7f);
    EXPECT_FLOAT_EQ(quads[8].v0, 0.5f);
    EXPECT_EQ(quads[4].width, 250);  // the middle stretches
    EXPECT_EQ(quads[4].height, 150);

    // Smaller than its borders: they shrink in proportion and the middle disappears.
    auto small = NineSliceQuads(100, 80, border, 25, 200);
    ASSERT_EQ(small.size(), 6u);
    EXPECT_FLOAT_EQ(small[0].width, 10);
    EXPECT_FLOAT_EQ(small[1].width, 15);
    // Without borders the whole picture is one stretched quad; without width there is nothing to
    // draw.
    EXPECT_EQ(NineSliceQuads(100, 80, {}, 50, 50).size(), 1u);
    EXPECT_TRUE(NineSliceQuads(100, 80, border, 0, 50).empty());
}

TEST(Sprite, ManifestReadsSizesAndRefusesBadBorders) {
    std::string error;
    auto manifest = SpriteManifest::Parse(
        R"({"panel_window":{"width":256,"height":200,"left":80,"right":70,"top":60,"bottom":50},"icon_gem":{"width":128,"height":128}})",
        &error);
    ASSERT_TRUE(manifest) << error;
    ASSERT_EQ(manifest->sprites().size(), 2u);
    const SpriteInfo* panel = manifest->Find("panel_window");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->height, 200);
    EXPECT_EQ(panel->border, (SpriteBorder{80, 70, 60, 50}));
    // Borders left out of the entry read as zero.
    EXPECT_TRUE(manifest->Find("icon_gem")->border.empty());
    EXPECT_FALSE(manifest->Find("icon_coin"));

    // Borders must not be negative or overrun the picture: 6 + 6 is more than the width of 10. The
    // message names the sprite, so a bad entry can be found in a long manifest.
    struct Case { const char* json; const char* message; } bad[] = {
        {R"({"a":{"width":10,"height":10,"left":6,"right":6}})", "sprite a: the nine-slice borders"},
        {R"({"b":{"width":10,"height":10,"top":-1}})", "sprite b: the nine-slice borders"},
        {R"({"c":{"height":10}})", "sprite c: width and height"},
        {R"([1,2])", "not a JSON object"},
        {R"({"d":)", ""},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(SpriteManifest::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
