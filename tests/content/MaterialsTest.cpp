// The game's shared materials by resource path.

#include <gtest/gtest.h>

#include "content/materials/Materials.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

namespace brittle {
namespace {

// Loads each path after registration and checks its shader name and that every listed colour
// property exists; for the ground material that means three names.
TEST(Materials, TheSharedMaterialsAreAssetsWithTheirShadersAndColours) {
    engine::Engine engine;
    RegisterMaterials();
    struct Case {
        const char* path;
        const char* shader;
        std::vector<const char*> colours;
    };
    const Case cases[] = {
        {kBlinkingMaterialPath, "Blinking", {"_Color"}},
        {kGroundMaterialPath, "Ground", {"_Color", "_MaskColor", "_RimColor"}},
        {kDefaultMaterialPath, "Lit", {"_Color"}},
        {kUnlitMaterialPath, "Unlit", {"_Color"}},
    };
    for (const Case& c : cases) {
        auto material = engine::Resources::Load<engine::Material>(c.path);
        // A missing material ends the test here, since the next lines dereference it.
        ASSERT_TRUE(material) << c.path;
        EXPECT_EQ(material->Shader(), c.shader) << c.path;
        for (const char* colour : c.colours)
            EXPECT_TRUE(material->HasColor(colour)) << c.path << " " << colour;
        // The first handle is still held during this second load, and the two must compare equal.
        EXPECT_EQ(engine::Resources::Load<engine::Material>(c.path), material) << "one shared asset";
    }
    // The loop proves that colours exist, not their values; this pins the blinking material's main
    // colour to opaque white.
    EXPECT_EQ(engine::Resources::Load<engine::Material>(kBlinkingMaterialPath)->MainColor(),
              engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace brittle
