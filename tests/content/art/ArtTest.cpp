#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/ui/Sprite.h"

using namespace engine;

// Every SVG of the interface art is listed in the manifest and was rasterized by the build to a PNG of the
// size the manifest gives, with room for its nine-slice borders.
TEST(Art, EverySvgIsRasterizedAtItsManifestSize) {
    std::string error;
    auto manifest = SpriteManifest::Load(BRITTLE_SOURCE_DIR "/content/art/sprites.json", &error);
    ASSERT_TRUE(manifest) << error;
    auto built = SpriteManifest::Load(BRITTLE_CONTENT_DIR "/art/sprites.json", &error);
    ASSERT_TRUE(built) << error;
    EXPECT_EQ(built->sprites().size(), manifest->sprites().size());

    std::set<std::string> svgs;
    for (const auto& entry : std::filesystem::directory_iterator(BRITTLE_SOURCE_DIR "/content/art"))
        if (entry.path().extension() == ".svg") svgs.insert(entry.path().stem().string());
    std::set<std::string> listed;
    for (const SpriteInfo& sprite : manifest->sprites()) listed.insert(sprite.name);
    EXPECT_EQ(svgs, listed);

    for (const SpriteInfo& sprite : manifest->sprites()) {
        auto loaded = LoadSprite(*manifest, BRITTLE_CONTENT_DIR "/art", sprite.name, &error);
        ASSERT_TRUE(loaded) << error;  // the PNG exists and has the manifest's size
        // Not blank: some pixel is drawn.
        bool drawn = false;
        const auto& pixels = loaded->image.pixels;
        for (std::size_t i = 3; i < pixels.size() && !drawn; i += 4) drawn = pixels[i] > 0;
        EXPECT_TRUE(drawn) << sprite.name;
    }

    // The names the game's windows look up.
    for (const char* name :
         {"window_error_icon", "window_gdpr_icon", "window_info_icon", "window_question_icon",
          "window_warning_icon", "window_store_icon", "panel_window", "switch_knob"})
        EXPECT_TRUE(manifest->Find(name)) << name;
    EXPECT_FALSE(manifest->Find("panel_window")->border.empty());
}
