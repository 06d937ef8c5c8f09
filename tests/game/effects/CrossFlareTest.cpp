// The glow of the finds: its texture sizes and streak offsets, and, drawn by the real GL renderer on the
// offscreen driver, a picture that is untouched with the glow off (or nothing glowing) and brighter only
// around the glowing object with it on.

#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestWindow.h"
#include "game/effects/CrossFlare_Pirl.h"
#include "platform/core/LayerMask.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"

namespace brittle::test {
namespace {

using engine::Vector4;

// The rows agree on one rule. The cutoff's texture is the picture divided by 16 times the blur
// size, rounded down: 1080 / 16 = 67.5 gives 67, and 540 / 16 = 33.75 gives 33. The streak texture
// is four times that, but no more than half the picture: at the smallest blur 4 * 1080 is held to
// 540. A 1 x 1 picture halves to zero and is raised to one pixel.
TEST(CrossFlareTest, TextureSizesFollowTheBlurSize) {
    struct Case {
        int width, height;
        float blurSize;
        int aWidth, aHeight, bWidth, bHeight;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, 67, 120, 268, 480},      // the streaks four pixels for each of the cutoff's
        {540, 960, 1.0f, 33, 60, 132, 240},         // the game's window
        {1080, 1920, 0.01f, 1080, 1920, 540, 960},  // raised to 0.0625: the whole picture, half-size streaks
        {1080, 1920, 1e6f, 1, 1, 4, 4},             // never less than a pixel
        {1, 1, 1.0f, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // A failing row prints its blur size. Three rows share 1.0, so tell those apart by the
        // expected sizes in the message.
        SCOPED_TRACE(c.blurSize);
        const auto s = CrossFlare_Pirl::TextureSizes(c.width, c.height, c.blurSize);
        EXPECT_EQ(s.aWidth, c.aWidth);
        EXPECT_EQ(s.aHeight, c.aHeight);
        EXPECT_EQ(s.bWidth, c.bWidth);
        EXPECT_EQ(s.bHeight, c.bHeight);
    }
}

// Each Vector4 packs two steps: entry i holds step 2i + 1 in xy and step 2i + 2 in zw, so entries
// 0 to 3 cover steps 1 to 8.
TEST(CrossFlareTest, StreaksStepAlongTheDirectionAndItsPerpendicular) {
    const auto along = CrossFlare_Pirl::StreakOffsets({1.0f, 0.5f}, false);
    const auto across = CrossFlare_Pirl::StreakOffsets({1.0f, 0.5f}, true);
    // The unit vector of (1, 0.5): its length is sqrt(1.25) = 1.118034, and 1 / 1.118034 =
    // 0.894427. The offsets therefore count whole steps whatever the length of the direction
    // passed in.
    const float ux = 0.894427f, uy = 0.447214f;
    auto near = [](const Vector4& a, const Vector4& b) {
        return glm::all(glm::lessThan(glm::abs(a - b), Vector4(1e-4f)));
    };
    EXPECT_TRUE(near(along[0], Vector4(ux, uy, 2 * ux, 2 * uy)));
    // The perpendicular is the direction turned a quarter, (x, y) to (-y, x), and keeps its unit
    // length.
    EXPECT_TRUE(near(across[0], Vector4(-uy, ux, -2 * uy, 2 * ux)));
    EXPECT_TRUE(near(along[3], Vector4(7 * ux, 7 * uy, 8 * ux, 8 * uy))) << "the eighth step is the last";
    EXPECT_TRUE(near(CrossFlare_Pirl::StreakOffsets({0, 0}, false)[0], Vector4(1, 0, 2, 0)))
        << "no direction: along x";
}

// Serves both as the window's side and as the bound of the pixel loops, so the two must stay the
// same number.
constexpr int kSize = 256;

// One small lit scene, built afresh for each test on a window that the whole suite shares. A test
// draws the picture without the glow first, adds the component with AddGlow, draws again and
// compares the two images.
class GlCrossFlareTest : public testing::Test {
protected:
    // When no window can be made, sWindow stays empty and sError carries the reason into the
    // assertion in SetUp, so the tests fail there instead of drawing on nothing.
    static void SetUpTestSuite() { sWindow = CreateTestWindow(kSize, kSize, &sError); }
    static void TearDownTestSuite() { sWindow.reset(); }

    void SetUp() override {
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        // Kept so that TearDown can put back the content root, which is global state that other
        // tests read.
        mRoot = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        engine::Screen::Reset();
        engine::Screen::SetWindowSize(sWindow->DrawableWidth(), sWindow->DrawableHeight());
        std::string error;
        render = InstallGlRenderer(engine, &error);
        ASSERT_TRUE(render) << error;
        // Register gives a layer index. SetLayer takes the index itself, while a layer mask needs
        // the bit 1 << index.
        glowLayer = engine::LayerMask::Register(CrossFlare_Pirl::kGlowLayer);

        auto cameraObject = engine::GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0, 0, -5});
        cameraObject->transform().LookAt({0, 0, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 40;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 20;
        camera->backgroundColor = engine::Color(0.2f, 0.2f, 0.25f, 1);
        auto light = engine::GameObject::Create("Light");
        light->transform().SetRotation(engine::test::LookRotation({0.2f, -0.3f, 1}));
        light->AddComponent<engine::Light>();

        // A white cube that glows on the left, a grey one that does not on the right.
        glowing = Cube("Glowing", {-0.9f, 0, 0}, engine::Color(1, 1, 1, 1));
        glowing->SetLayer(glowLayer);
        Cube("Plain", {1.1f, 0, 0}, engine::Color(0.5f, 0.5f, 0.5f, 1));
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::Resources::SetContentRoot(mRoot);
    }

    // Each cube gets a material of its own, so that setting one cube's colour leaves the other's
    // alone.
    engine::Ref<engine::GameObject> Cube(std::string name, engine::Vector3 at, engine::Color color) {
        auto cube = engine::GameObject::Create(std::move(name));
        cube->transform().SetPosition(at);
        cube->transform().SetLocalScale(engine::Vector3(0.8f));
        cube->AddComponent<engine::MeshFilter>(engine::MakeMeshAsset(engine::test::CubeMesh(), "Cube"));
        auto material = std::make_shared<engine::Material>("Lit");
        material->SetColor("_Color", color);
        cube->AddComponent<engine::MeshRenderer>(material);
        return cube;
    }
    // Adds the glow to the camera's own object. Call it only after the picture without the glow
    // has been drawn, because the component then stays there for the rest of the test.
    engine::Ref<CrossFlare_Pirl> AddGlow() {
        auto glow = camera->gameObject().AddComponent<CrossFlare_Pirl>();
        glow->m_layerMask = 1u << glowLayer;
        glow->m_lumCutoff = 0.3f;  // the test's cube is lit, not a highlight: let its whole face flare
        glow->BlurOffset = {-0.02f, 0.02f};
        return glow;
    }
    // Runs two frames, reads the picture back and also writes it as a PNG next to the content
    // directory. The name becomes part of the file name, so two draws under one name would
    // overwrite each other. The checks are EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    engine::Image Draw(const std::string& name) {
        engine.RunFrames(2, engine::Engine::kDefaultFrameTime);
        engine::Image image;
        std::string error;
        EXPECT_TRUE(render->renderer().ReadPixels(image, &error)) << error;
        const auto path =
            std::filesystem::path(BRITTLE_CONTENT_DIR).parent_path() / ("gl-glow-" + name + ".png");
        EXPECT_TRUE(engine::WritePng(path.string(), image, &error)) << error;
        return image;
    }
    // Adds the three channels as ints, so the result runs from 0 to 765 without wrapping at 255.
    static int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

    engine::Engine engine;
    engine::SceneRenderSystem* render = nullptr;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> glowing;
    int glowLayer = -1;

private:
    std::filesystem::path mRoot;
    static inline std::unique_ptr<engine::Window> sWindow;
    static inline std::string sError;
};

TEST_F(GlCrossFlareTest, OffOrWithNothingGlowingThePicturePassesUnchanged) {
    const engine::Image plain = Draw("none");
    auto glow = AddGlow();
    glow->m_isOpen = false;
    EXPECT_EQ(Draw("off").pixels, plain.pixels) << "off: pixel for pixel the picture without it";
    glow->m_isOpen = true;
    // The glow's mask holds only the bit of glowLayer, so moving the one glowing cube to layer 0
    // leaves nothing for it to find while the component stays switched on.
    glowing->SetLayer(0);
    EXPECT_EQ(Draw("nothing-glows").pixels, plain.pixels);
    EXPECT_FALSE(glow->maskCamera()->isActiveAndEnabled()) << "no mask is drawn while nothing glows";
}

TEST_F(GlCrossFlareTest, OnlyTheGlowingObjectsNeighbourhoodGetsBrighter) {
    const engine::Image plain = Draw("without");
    auto glow = AddGlow();
    const engine::Image lit = Draw("with");
    ASSERT_TRUE(glow->maskTexture());
    EXPECT_EQ(glow->maskTexture()->Width(), CrossFlare_Pirl::TextureSizes(kSize, kSize, 1).aWidth)
        << "the mask is drawn at the size the cutoff reads it";

    // The cube is 0.9 left of the middle, 5 away, in a 40 degree view: about 63 pixels left of
    // 128, so near x = 65. The far region then starts near x = 155, and the plain cube's centre
    // lies near 205.
    const engine::Vector3 centre = camera->WorldToScreenPoint(glowing->transform().position());
    int brighter = 0, darker = 0, changedFar = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int a = Brightness(plain.At(x, y)), b = Brightness(lit.At(x, y));
            const bool far = float(x) - centre.x > 90;  // the plain cube's side, well past any streak
            // The margins are sums over three channels. A pixel counts as brighter from 7 up, and
            // a drop of up to 3 passes as rounding, but in the far region a difference of 1
            // already counts.
            if (b > a + 6) ++brighter;
            if (b < a - 3) ++darker;
            if (far && b != a) ++changedFar;
        }
    }
    EXPECT_GT(brighter, 400) << "the streaks light the glowing cube's neighbourhood";
    EXPECT_EQ(darker, 0) << "the glow only adds light";
    EXPECT_EQ(changedFar, 0) << "away from the glow the picture is as it was";
}

}  // namespace
}  // namespace brittle::test
