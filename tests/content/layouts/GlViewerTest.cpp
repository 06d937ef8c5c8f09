// The viewer drawn by the real GL renderer on the offscreen driver: the object stands out from the
// background, and its shadow shows on the ground under it only while shadows are on.

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "game/level/BreakableObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"
#include "tests/content/layouts/ViewerFixture.h"

namespace brittle {
namespace {

using engine::Color32;
using engine::Vector3;

// The window is made once for the whole suite, while each test gets its own engine, renderer and
// viewer scene from SetUp. A test then changes the light and compares the pictures that Draw
// returns.
class GlViewerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sWindow = CreateTestWindow(180, 320, &sError); }
    static void TearDownTestSuite() { sWindow.reset(); }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use render
        // and scene without checking them again.
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        engine::Screen::Reset();
        // PixelAt needs the screen to have the size of the picture read back, or projected points
        // would land on other pixels.
        engine::Screen::SetWindowSize(sWindow->DrawableWidth(), sWindow->DrawableHeight());
        std::string error;
        render = InstallGlRenderer(engine, &error);
        ASSERT_TRUE(render) << error;
        ASSERT_TRUE(scene.Open(engine, "PiggyBank"));
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::Image Draw() {
        engine.RunFrame(engine::Engine::kDefaultFrameTime);
        engine::Image image;
        std::string error;
        EXPECT_TRUE(render->renderer().ReadPixels(image, &error)) << error;
        return image;
    }
    Color32 PixelAt(const engine::Image& image, const Vector3& world) const {
        const Vector3 s = scene.viewer->camera->WorldToScreenPoint(world);
        // Screen points count y from the bottom, image rows from the top: in a picture 320 high, y
        // 0.5 is row 319. The point must project inside the picture.
        return image.At(int(s.x), image.height - 1 - int(s.y));
    }
    // The sum over the three colour channels, from 0 to 765; alpha does not count.
    static int Difference(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    static inline std::unique_ptr<engine::Window> sWindow;
    static inline std::string sError;
    test::ViewerScene scene;
    engine::Engine engine;
    engine::SceneRenderSystem* render = nullptr;
};

TEST_F(GlViewerTest, TheObjectStandsOutAndItsShadowFallsOnTheGroundOnlyWithShadowsOn) {
    scene.viewer->light->shadows = engine::ShadowMode::Off;
    Draw();
    const engine::Image off = Draw();
    const engine::Color bg = scene.viewer->camera->backgroundColor;
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128, not 127.
    const Color32 background{uint8_t(bg.r * 255 + 0.5f), uint8_t(bg.g * 255 + 0.5f),
                             uint8_t(bg.b * 255 + 0.5f), 255};
    EXPECT_LE(Difference(off.At(1, 1), background), 9) << "the sky is the level's background colour";
    for (const Vector3& p : {Vector3(0, 0.5f, -0.3f), Vector3(0, 0.25f, -0.3f), Vector3(0.15f, 0.6f, -0.25f)})
        EXPECT_GT(Difference(PixelAt(off, p), background), 60) << "the object at " << p.x << "," << p.y;

    scene.viewer->light->shadows = engine::ShadowMode::Soft;
    const engine::Image soft = Draw();
    // The ground beside and behind the object, on the far side from the light: darker with shadows on.
    int darker = 0, samples = 0;
    // Nominally 11 by 13 points. The float steps may gain or lose a last one, so the samples are
    // counted, not assumed.
    for (float x = 0.2f; x <= 0.7f; x += 0.05f)
        for (float z = -0.1f; z <= 0.5f; z += 0.05f) {
            ++samples;
            const Color32 a = PixelAt(off, Vector3(x, 0, z)), b = PixelAt(soft, Vector3(x, 0, z));
            // Only darkening counts, and only by more than 30 over the three channels, about 10 in
            // each.
            if (a.r + a.g + a.b > b.r + b.g + b.b + 30) ++darker;
        }
    EXPECT_GT(darker, samples / 10) << darker << " of " << samples
                                    << " ground samples under the object darkened";
    scene.viewer->light->shadows = engine::ShadowMode::Off;
    const engine::Image again = Draw();
    int changed = 0;
    // Every second pixel of every second row is compared, a quarter of the picture.
    for (int y = 0; y < off.height; y += 2)
        for (int x = 0; x < off.width; x += 2)
            changed += Difference(off.At(x, y), again.At(x, y)) > 3 ? 1 : 0;
    EXPECT_EQ(changed, 0) << "switched off again, the frame is the shadowless one";
}

}  // namespace
}  // namespace brittle
