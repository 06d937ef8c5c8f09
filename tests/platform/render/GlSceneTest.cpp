// A scene of components drawn by the real GL renderer on the offscreen driver: a camera, a light, a ground
// and a cube. What the camera sees, what the light's shadow switch changes, and that the camera's rays go
// through what is drawn.

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"

namespace engine {
namespace {

constexpr int kSize = 160;

// The window is shared by the whole suite, while each test gets its own engine, renderer and
// objects. An engine member dies with its fixture, before TearDownTestSuite drops the window, so
// the GL context outlives everything drawn with it. Screen is static state, so it is reset on both
// sides of a test.
class GlSceneTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sWindow = CreateTestWindow(kSize, kSize, &sError); }
    static void TearDownTestSuite() { sWindow.reset(); }

    void SetUp() override {
        // This must come before the window is dereferenced below. A fatal failure in SetUp also
        // makes gtest skip the test body.
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        Screen::Reset();
        Screen::SetWindowSize(sWindow->DrawableWidth(), sWindow->DrawableHeight());
        std::string error;
        render = InstallGlRenderer(engine, &error);
        ASSERT_TRUE(render) << error;

        auto cameraObject = GameObject::Create("Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition(Vector3(0, 3, -5));
        cameraObject->transform().LookAt(Vector3(0, 0, 0));
        camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = 45;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 50;
        camera->backgroundColor = Color(0.1f, 0.2f, 0.8f, 1);

        auto lightObject = GameObject::Create("Light");
        // The light drops two units for each unit it travels towards +x.
        lightObject->transform().SetRotation(test::LookRotation(Vector3(1, -2, 0)));
        light = lightObject->AddComponent<Light>();
        light->shadowStrength = 1.0f;
        light->shadowResolution = 512;

        auto ground = GameObject::Create("Ground");
        ground->AddComponent<MeshFilter>(MakeMeshAsset(test::GroundMesh(8), "Ground"));
        auto groundMaterial = std::make_shared<Material>("Ground");
        groundMaterial->SetColor("_Color", Color(0.8f, 0.8f, 0.8f, 1));
        // Reads the camera's background colour, so the camera has to be set up before the ground.
        groundMaterial->SetColor("_MaskColor", camera->backgroundColor);
        ground->AddComponent<MeshRenderer>(groundMaterial);

        auto cube = GameObject::Create("Cube");
        cube->transform().SetPosition(Vector3(0, 0.5f, 0));
        cube->AddComponent<MeshFilter>(MakeMeshAsset(test::CubeMesh(), "Cube"));
        auto red = std::make_shared<Material>("Lit");
        red->SetColor("_Color", Color(0.9f, 0.1f, 0.1f, 1));
        cube->AddComponent<MeshRenderer>(red);
    }
    void TearDown() override { Screen::Reset(); }

    // Runs one whole frame, so component changes made since the last call show in the returned
    // picture. ASSERT macros need a void function; a failed read is therefore only recorded and
    // the image is returned anyway.
    Image Draw() {
        engine.RunFrame(Engine::kDefaultFrameTime);
        Image image;
        std::string error;
        EXPECT_TRUE(render->renderer().ReadPixels(image, &error)) << error;
        return image;
    }
    // The pixel where a world point appears (images run top row first).
    Color32 PixelAt(const Image& image, const Vector3& world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom: in an image 160 high, y = 0.4 lands in row 159 and y
        // = 159.6 in row 0.
        return image.At(int(s.x), image.height - 1 - int(s.y));
    }
    // Compares channel by channel and leaves alpha out.
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    static inline std::unique_ptr<Window> sWindow;
    static inline std::string sError;
    Engine engine;
    SceneRenderSystem* render = nullptr;
    Ref<Camera> camera;
    Ref<Light> light;
};

TEST_F(GlSceneTest, TheObjectStandsOutAndShadowsOnAndOffDifferUnderIt) {
    // The camera's 0.1, 0.2, 0.8 as bytes: 25.5 rounds to 26, then 51 and 204.
    const Color32 background{26, 51, 204, 255};
    light->shadows = ShadowMode::Off;
    Image off = Draw();
    // Fatal, so that no pixel is looked up in an image of the wrong width.
    ASSERT_EQ(off.width, sWindow->DrawableWidth());
    // The camera looks about 31 degrees down with a 45 degree view, so even the top edge points
    // some 8.5 degrees below the horizon. The corner shows background only because the ground ends
    // before that ray reaches it; a much larger ground would cover it.
    EXPECT_TRUE(Near(off.At(2, 2), background)) << "the sky above the ground is the background colour";
    // The middle of the cube's front face, the side turned to the camera.
    const Color32 cube = PixelAt(off, Vector3(0, 0.5f, -0.5f));
    EXPECT_FALSE(Near(cube, background, 30));
    EXPECT_GT(cube.r, cube.b + 60) << "the red cube";

    // The light shines down towards +x: the cube's shadow falls on the ground to its right.
    const Vector3 shaded(0.8f, 0, 0), open(-1.2f, 0, -1.0f);
    light->shadows = ShadowMode::Hard;
    Image hard = Draw();
    light->shadows = ShadowMode::Soft;
    Image soft = Draw();
    EXPECT_LT(Brightness(PixelAt(hard, shaded)), Brightness(PixelAt(off, shaded)) - 60);
    EXPECT_LT(Brightness(PixelAt(soft, shaded)), Brightness(PixelAt(off, shaded)) - 60);
    EXPECT_TRUE(Near(PixelAt(hard, open), PixelAt(off, open), 4)) << "lit ground stays as it was";
    light->shadows = ShadowMode::Off;
    // A fresh frame is drawn to show that the shadowed frames leave nothing behind.
    EXPECT_TRUE(Near(PixelAt(Draw(), shaded), PixelAt(off, shaded), 1)) << "switched off again";
}

// Whether a ray meets the cube standing at the origin ([-0.5, 0.5] x [0, 1] x [-0.5, 0.5]).
bool HitsCube(const Ray& ray) {
    const Vector3 lo(-0.5f, 0, -0.5f), hi(0.5f, 1, 0.5f);
    // Starting at 0 rather than minus infinity rejects a cube that lies behind the ray's origin.
    float tMin = 0, tMax = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero. It either runs between
        // them for its whole length or misses.
        if (std::abs(ray.direction[axis]) < 1e-8f) {
            if (ray.origin[axis] < lo[axis] || ray.origin[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - ray.origin[axis]) / ray.direction[axis];
        float b = (hi[axis] - ray.origin[axis]) / ray.direction[axis];
        // Keeps the stretch of the ray inside all the slabs so far; min and max put the two
        // crossings in order when the direction is negative. From (0, 0.5, -5) along +z, x and y
        // are skipped and z gives 4.5 and 5.5, a hit.
        tMin = std::max(tMin, std::min(a, b));
        tMax = std::min(tMax, std::max(a, b));
    }
    return tMin <= tMax;
}

TEST_F(GlSceneTest, TheCamerasRaysGoThroughWhatIsDrawnUnderEachPixel) {
    Image image = Draw();
    int onCube = 0, offCube = 0;
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            auto hits = [&](float dx, float dy) {
                // The added 0.5 aims at the pixel's centre; dx and dy shift the ray in pixels.
                return HitsCube(
                    camera->ScreenPointToRay(Vector3(float(x) + 0.5f + dx, float(y) + 0.5f + dy, 0)));
            };
            const bool hit = hits(0, 0);
            // Pixels on the silhouette may go either way: only clear ones count.
            if (hits(-1.5f, 0) != hit || hits(1.5f, 0) != hit || hits(0, -1.5f) != hit ||
                hits(0, 1.5f) != hit)
                continue;
            // Here y counts from the bottom, as the rays do, so the row is flipped for the image.
            const Color32 c = image.At(x, image.height - 1 - y);
            // Grey ground has nearly equal channels and the background is mostly blue, so neither
            // passes for the cube.
            const bool red = c.r > c.g + 60 && c.r > c.b + 60;
            EXPECT_EQ(red, hit) << "pixel " << x << "," << y;
            (hit ? onCube : offCube)++;
        }
    }
    // Without these minimums the loop could pass having skipped nearly every pixel or seen only
    // one kind.
    EXPECT_GT(onCube, 20);
    EXPECT_GT(offCube, 200);
}

// A pass that turns the camera's picture into its negative.
class Negative : public Behaviour<Negative>, public ImageEffectPass {
public:
    std::shared_ptr<Material> material;
    void OnRenderImage(ImageEffectContext& context, const Texture& source,
                       const RenderTexture* destination) override {
        context.Blit(source, destination, material.get());
    }
};

TEST_F(GlSceneTest, AnImageEffectOnTheCameraObjectRunsOverItsPicture) {
    ShaderSource negative{"Test/Negative", ShaderKind::FullScreen, "",
                          "in vec2 v_uv;\nuniform sampler2D _MainTex;\nout vec4 fragColor;\n"
                          "void main() { fragColor = vec4(1.0 - texture(_MainTex, v_uv).rgb, 1.0); }\n",
                          false};
    std::string error;
    // Registered before the material below refers to the shader by name.
    ASSERT_TRUE(render->renderer().RegisterShader(negative, &error)) << error;
    Image plain = Draw();
    Ref<Negative> pass = camera->gameObject().AddComponent<Negative>();
    // The pass hands this material to Blit, so it is set before the next frame runs.
    pass->material = std::make_shared<Material>("Test/Negative");
    Image inverted = Draw();
    const Color32 p = plain.At(2, 2), q = inverted.At(2, 2);
    // A background of 26, 51, 204 should come out as 229, 204, 51.
    EXPECT_TRUE(Near(q, Color32{uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b), 255}, 2));
    // Disabling the component must bring the plain picture back, without removing it from the
    // camera object.
    pass->SetEnabled(false);
    EXPECT_TRUE(Near(Draw().At(2, 2), p, 1));
}

}  // namespace
}  // namespace engine
