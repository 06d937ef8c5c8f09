/*
 * Checks the path from a sprite manifest to drawable quads: parsing the JSON, loading a PNG
 * against its entry, and cutting an image into nine slices. The loading test writes its own PNG
 * files to a temporary folder, so a sprite's real size and its declared size can be made to
 * disagree. The slicing and parsing tests touch no files. Failures are checked through the
 * returned value and the text left in the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/Sprite.h"
#include "tests/TempFolder.h"

using namespace engine;

TEST(Sprite, LoadsItsPngWithTheManifestBorders) {
    const brittle::test::TempFolder folder("brittle-sprite-");
    const std::filesystem::path& dir = folder.path();
    Image picture;
    picture.width = 37;
    picture.height = 21;
    picture.pixels.resize(37 * 21 * 4);
    // At 37 x 21 no channel wraps: red ends at 252, green at 240, and alpha runs from 255 down to
    // 199. Differing sides and channels expose swapped axes or lost alpha.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.Set(x, y, {uint8_t(x * 7), uint8_t(y * 12), uint8_t(x ^ y), uint8_t(255 - x - y)});
    std::string error;
    ASSERT_TRUE(WritePng((dir / "panel.png").string(), picture, &error)) << error;
    ASSERT_TRUE(WritePng((dir / "wrong_size.png").string(), picture, &error)) << error;
    // Three entries, three outcomes: panel matches its file, wrong_size declares 40 for a picture
    // 37 wide, and absent has no file at all.
    auto manifest =
        SpriteManifest::Parse(R"({"panel":{"width":37,"height":21,"left":8,"right":9,"top":5,"bottom":6},)"
                              R"("wrong_size":{"width":40,"height":21},"absent":{"width":4,"height":4}})",
                              &error);
    ASSERT_TRUE(manifest) << error;

    auto sprite = LoadSprite(*manifest, dir.string(), "panel", &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->image.pixels, picture.pixels);  // the PNG round trip keeps every pixel and alpha
    EXPECT_EQ(sprite->border, (SpriteBorder{8, 9, 5, 6}));

    EXPECT_FALSE(LoadSprite(*manifest, dir.string(), "wrong_size", &error));
    EXPECT_NE(error.find("the sprite manifest says 40 x 21"), std::string::npos) << error;
    EXPECT_FALSE(LoadSprite(*manifest, dir.string(), "absent", &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
    EXPECT_FALSE(LoadSprite(*manifest, dir.string(), "unlisted", &error));
    EXPECT_NE(error.find("not in the sprite manifest"), std::string::npos) << error;
}

TEST(Sprite, NineSliceKeepsBordersAndStretchesTheMiddle) {
    const SpriteBorder border{20, 30, 10, 40};
    // Quads run row by row from the top left, so 0, 4 and 8 are the first corner, the middle and
    // the last corner. The last starts at 300 - 30 = 270 and 200 - 40 = 160, and samples from
    // 70/100 and 40/80.
    auto quads = NineSliceQuads(100, 80, border, 300, 200);
    ASSERT_EQ(quads.size(), 9u);
    // Corners keep their size and show the image's corners.
    EXPECT_EQ(quads[0].width, 20);
    EXPECT_EQ(quads[0].height, 10);
    EXPECT_FLOAT_EQ(quads[0].u1, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].v1, 0.125f);
    EXPECT_EQ(quads[8].x, 270);
    EXPECT_EQ(quads[8].y, 160);
    EXPECT_FLOAT_EQ(quads[8].u0, 0.7f);
    EXPECT_FLOAT_EQ(quads[8].v0, 0.5f);
    EXPECT_EQ(quads[4].width, 250);  // the middle stretches
    EXPECT_EQ(quads[4].height, 150);

    // Smaller than its borders: they shrink in proportion and the middle disappears.
    auto small = NineSliceQuads(100, 80, border, 25, 200);
    // Borders of 20 + 30 must fit in 25, so both halve to 10 and 15. Two columns by three rows
    // leave six quads.
    ASSERT_EQ(small.size(), 6u);
    EXPECT_FLOAT_EQ(small[0].width, 10);
    EXPECT_FLOAT_EQ(small[1].width, 15);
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
    EXPECT_TRUE(manifest->Find("icon_gem")->border.empty());
    EXPECT_FALSE(manifest->Find("icon_coin"));

    // Borders may not exceed the size they cut (6 + 6 > 10) or be negative, and a missing width is
    // refused. The last text breaks off before its value.
    struct Case {
        const char* json;
        const char* message;
    } bad[] = {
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
