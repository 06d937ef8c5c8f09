// Real rendering on SDL's offscreen driver (Mesa's software GL). A machine without it fails these tests: CI
// has Mesa installed, so a missing context is a fault, not a reason to skip.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GlTestWindow.h"
#include "RenderTestScene.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "tests/TempFolder.h"

namespace engine {
namespace {

constexpr int kSize = 128;

class GlRenderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sWindow = CreateTestWindow(kSize, kSize, &sError);
        if (sWindow) sRenderer = CreateGlRenderer(&sError);
    }
    static void TearDownTestSuite() {
        sRenderer.reset();
        sWindow.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(sRenderer) << "no offscreen OpenGL 3.3 context: " << sError;
        cube = sRenderer->CreateMesh(test::CubeMesh());
        ground = sRenderer->CreateMesh(test::GroundMesh(8.0f));
        ASSERT_TRUE(cube && ground);
        red.SetColor("_Color", Color(0.9f, 0.1f, 0.1f, 1));
        groundMaterial.SetColor("_Color", Color(0.8f, 0.8f, 0.8f, 1));
    }

    // A red cube standing on a grey ground, seen by the front camera, lit from the upper left.
    FrameDesc Scene() const {
        FrameDesc frame;
        frame.screenWidth = sWindow->DrawableWidth();
        frame.screenHeight = sWindow->DrawableHeight();
        frame.cameras.push_back(test::FrontCamera());
        frame.light.rotation = test::LookRotation(Vector3(1, -2, 0));
        frame.light.shadowMapSize = 512;
        frame.light.shadowStrength = 1.0f;
        frame.items.push_back({ground.get(), &groundMaterial, Matrix4(1.0f), 0, true});
        frame.items.push_back(
            {cube.get(), &red, glm::translate(Matrix4(1.0f), Vector3(0, 0.5f, 0)), 0, true});
        return frame;
    }

    Image Draw(const FrameDesc& frame) {
        sRenderer->Render(frame);
        Image image;
        std::string error;
        EXPECT_TRUE(sRenderer->ReadPixels(image, &error)) << error;
        return image;
    }

    // The pixel (in a top-row-first image) where a world point appears.
    static Color32 PixelAt(const Image& image, const CameraDesc& camera, const Vector3& world) {
        Vector3 s = WorldToScreenPoint(camera, world, image.width, image.height);
        int x = std::clamp(static_cast<int>(s.x), 0, image.width - 1);
        int y = std::clamp(image.height - 1 - static_cast<int>(s.y), 0, image.height - 1);
        return image.At(x, y);
    }

    static Color32 Bytes(const Color& c) {
        auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    static inline std::unique_ptr<Window> sWindow;
    static inline std::unique_ptr<Renderer> sRenderer;
    static inline std::string sError;
    std::shared_ptr<Mesh> cube, ground;
    Material red{"Lit"}, groundMaterial{"Ground"};
};

TEST_F(GlRenderTest, LitCubeStandsOutFromTheBackground) {
    FrameDesc frame = Scene();
    frame.items.erase(frame.items.begin());  // the cube alone
    const CameraDesc& camera = frame.cameras[0];
    Image image = Draw(frame);
    ASSERT_EQ(image.width, kSize);
    Color32 background = Bytes(camera.background);
    EXPECT_TRUE(Near(image.At(2, 2), background));
    Color32 centre = PixelAt(image, camera, Vector3(0, 0.5f, 0));
    EXPECT_FALSE(Near(centre, background));
    EXPECT_GT(centre.r, centre.g + 40) << "the cube is red";
    EXPECT_EQ(sRenderer->Stats().itemsDrawn, 1);

    // A rim colour brightens the silhouette, not the face turned to the camera.
    Material rim = red;
    rim.SetColor("_RimColor", Color(0, 1, 0, 1));
    rim.SetFloat("_RimPower", 4.0f);
    frame.items[0].material = &rim;
    Image withRim = Draw(frame);
    Color32 faceOn = PixelAt(withRim, camera, Vector3(0, 0.5f, -0.5f));
    EXPECT_LT(std::abs(faceOn.g - PixelAt(image, camera, Vector3(0, 0.5f, -0.5f)).g), 60);
    Color32 top = PixelAt(withRim, camera, Vector3(0, 1.0f, 0.2f));  // the top, seen at a grazing angle
    EXPECT_GT(top.g, PixelAt(image, camera, Vector3(0, 1.0f, 0.2f)).g + 20);
}

TEST_F(GlRenderTest, OnlyFacesTurnedToTheCameraAreDrawn) {
    // A single square between the camera and the origin, wound counter-clockwise seen from its front.
    struct Case {
        Vector3 normal, u, v;
        bool doubleSided;
        bool visible;
    } cases[] = {
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, false, true},  // faces the camera (at -z)
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, false, false},  // faces away: culled
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, true, true},    // faces away, double-sided
    };
    for (const Case& c : cases) {
        MeshData data;
        test::AddQuad(data, Vector3(0.0f), c.normal, c.u, c.v, 1.0f);
        auto quad = sRenderer->CreateMesh(data);
        Material material("Unlit");
        material.SetColor("_Color", Color(1, 1, 0, 1));
        material.doubleSided = c.doubleSided;
        FrameDesc frame;
        frame.screenWidth = kSize;
        frame.screenHeight = kSize;
        CameraDesc camera;
        camera.position = Vector3(0, 0, -4);
        frame.cameras.push_back(camera);
        frame.items.push_back({quad.get(), &material, Matrix4(1.0f), 0, false});
        Image image = Draw(frame);
        EXPECT_EQ(Near(image.At(kSize / 2, kSize / 2), Color32{255, 255, 0, 255}), c.visible)
            << "normal " << c.normal.z << " double-sided " << c.doubleSided;
    }
}

TEST_F(GlRenderTest, ShadowsDarkenTheGroundUnderTheCubeOnly) {
    FrameDesc frame = Scene();
    const CameraDesc& camera = frame.cameras[0];
    // The light travels towards +x and down: the cube's shadow falls on the ground at +x beside it.
    const Vector3 inShadow(0.75f, 0.0f, 0.0f), inLight(-1.5f, 0.0f, 0.0f);
    Image off = Draw(frame);
    frame.light.shadows = ShadowMode::Hard;
    Image hard = Draw(frame);
    EXPECT_EQ(sRenderer->Stats().shadowCasters, 2);
    frame.light.shadows = ShadowMode::Soft;
    Image soft = Draw(frame);

    EXPECT_LT(Brightness(PixelAt(hard, camera, inShadow)) + 60, Brightness(PixelAt(off, camera, inShadow)));
    EXPECT_LT(Brightness(PixelAt(soft, camera, inShadow)) + 60, Brightness(PixelAt(off, camera, inShadow)));
    // Surfaces facing the light do not shadow themselves (shadow acne): the ground and the cube's top.
    for (const Vector3& lit : {inLight, Vector3(-0.8f, 0.0f, -0.8f), Vector3(-0.2f, 1.0f, -0.2f)})
        for (const Image* shadowed : {&hard, &soft})
            EXPECT_TRUE(Near(PixelAt(*shadowed, camera, lit), PixelAt(off, camera, lit), 4))
                << lit.x << "," << lit.y << "," << lit.z;
    // Soft shadows filter the edge: the two pictures differ somewhere.
    EXPECT_NE(hard.pixels, soft.pixels);

    // Switching off again restores the picture exactly.
    frame.light.shadows = ShadowMode::Off;
    EXPECT_EQ(Draw(frame).pixels, off.pixels);
}

TEST_F(GlRenderTest, GroundFadesIntoTheBackgroundAtItsEdges) {
    FrameDesc frame = Scene();
    frame.items.pop_back();
    CameraDesc& camera = frame.cameras[0];
    camera.position = Vector3(0, 12, -0.01f);
    camera.rotation = test::LookRotation(-camera.position);
    camera.fieldOfView = 40.0f;
    Image image = Draw(frame);
    Color32 background = Bytes(camera.background);
    EXPECT_TRUE(Near(PixelAt(image, camera, Vector3(0, 0, 4.0f)), background, 4)) << "edge midpoint";
    EXPECT_FALSE(Near(PixelAt(image, camera, Vector3(0.0f)), background, 20)) << "centre";
    // A mask colour of its own replaces the background at the edge.
    groundMaterial.SetColor("_MaskColor", Color(0, 1, 0, 1));
    Image masked = Draw(frame);
    EXPECT_TRUE(Near(PixelAt(masked, camera, Vector3(4.0f, 0, 0)), Color32{0, 255, 0, 255}, 4));
}

TEST_F(GlRenderTest, DepthOnlyClearKeepsTheEarlierCameraPicture) {
    FrameDesc frame = Scene();
    frame.items.erase(frame.items.begin());
    CameraDesc back = frame.cameras[0];
    back.depth = -1.0f;
    back.background = Color(1, 0, 0, 1);
    back.cullingMask = 0;  // clears and draws nothing
    CameraDesc front = frame.cameras[0];
    front.clearFlags = ClearFlags::DepthOnly;
    front.depth = 1.0f;
    frame.cameras = {front, back};  // listed out of order: depth decides
    Image image = Draw(frame);
    EXPECT_TRUE(Near(image.At(2, 2), Color32{255, 0, 0, 255})) << "the back camera's colour stays";
    EXPECT_GT(PixelAt(image, front, Vector3(0, 0.5f, 0)).r, 0);
    EXPECT_FALSE(Near(PixelAt(image, front, Vector3(0, 0.5f, 0)), Color32{255, 0, 0, 255}, 10))
        << "the cube is drawn";

    // A camera that clears to its colour wipes the earlier picture in its viewport only.
    front.clearFlags = ClearFlags::SolidColor;
    front.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    frame.cameras = {back, front};
    image = Draw(frame);
    EXPECT_TRUE(Near(image.At(2, 2), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(kSize - 3, 2), Bytes(front.background)));
}

TEST_F(GlRenderTest, CullingMaskHidesALayer) {
    FrameDesc frame = Scene();
    frame.items.erase(frame.items.begin());
    frame.items[0].layer = 8;
    CameraDesc& camera = frame.cameras[0];
    struct Case {
        uint32_t mask;
        bool cubeVisible;
    } cases[] = {{0xFFFFFFFFu, true}, {~(1u << 8), false}, {1u << 8, true}, {1u << 9, false}};
    for (const Case& c : cases) {
        camera.cullingMask = c.mask;
        Image image = Draw(frame);
        EXPECT_NE(Near(PixelAt(image, camera, Vector3(0, 0.5f, 0)), Bytes(camera.background)), c.cubeVisible)
            << std::hex << c.mask;
    }
}

TEST_F(GlRenderTest, CameraRendersIntoATextureThatOthersCanShow) {
    auto target = sRenderer->CreateRenderTexture(64, 32, true);
    ASSERT_TRUE(target);
    FrameDesc frame = Scene();
    frame.items.erase(frame.items.begin());
    CameraDesc& toTexture = frame.cameras[0];
    toTexture.target = target.get();
    Draw(frame);
    Image picture;
    std::string error;
    ASSERT_TRUE(sRenderer->ReadPixels(*target, picture, &error)) << error;
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 32);
    EXPECT_TRUE(Near(picture.At(1, 1), Bytes(toTexture.background)));
    Color32 centre = PixelAt(picture, toTexture, Vector3(0, 0.5f, 0));
    EXPECT_GT(centre.r, centre.g + 40);

    // The texture shown full screen by the interface: its picture comes out upright.
    FrameDesc show;
    show.screenWidth = kSize;
    show.screenHeight = kSize;
    OverlayBatch quad;
    quad.texture = target.get();
    auto v = [](float x, float y) {
        return OverlayVertex{{x * kSize, y * kSize}, {x, y}, Color32{255, 255, 255, 255}};
    };
    quad.vertices = {v(0, 0), v(1, 0), v(1, 1), v(0, 0), v(1, 1), v(0, 1)};
    show.overlays.push_back(quad);
    Image shown = Draw(show);
    // The cube sits below the middle of the picture in both (the camera looks down at it).
    Vector3 s = WorldToScreenPoint(toTexture, Vector3(0, 0.5f, 0), 64, 32);
    int x = static_cast<int>(s.x / 64.0f * kSize),
        yFromTop = kSize - 1 - static_cast<int>(s.y / 32.0f * kSize);
    EXPECT_GT(shown.At(x, yFromTop).r, shown.At(x, yFromTop).g + 40);
    EXPECT_TRUE(Near(shown.At(x, kSize - 1 - yFromTop), Bytes(toTexture.background), 6));
}

TEST_F(GlRenderTest, OverlayCountsPixelsFromTheBottomLeftAndClipsToItsScissor) {
    // Texture 2 x 2, top row first: red, green / blue, white. Shown over the whole screen with uv (0, 0) at
    // the bottom-left, its top-left pixel lands at the top-left of the screen.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureDesc desc{2, 2, TextureFormat::Rgba8, TextureFilter::Point, TextureWrap::Clamp};
    auto texture = sRenderer->CreateTexture(desc, pixels);
    FrameDesc frame;
    frame.screenWidth = kSize;
    frame.screenHeight = kSize;
    OverlayBatch batch;
    batch.texture = texture.get();
    auto v = [](float x, float y) {
        return OverlayVertex{{x * kSize, y * kSize}, {x, y}, Color32{255, 255, 255, 255}};
    };
    batch.vertices = {v(0, 0), v(1, 0), v(1, 1), v(0, 1)};
    batch.indices = {0, 1, 2, 0, 2, 3};
    frame.overlays.push_back(batch);
    // A black square clipped to the bottom-left 8 x 8 pixels.
    OverlayBatch clipped;
    auto b = [](float x, float y) { return OverlayVertex{{x, y}, {0, 0}, Color32{0, 0, 0, 255}}; };
    clipped.vertices = {b(0, 0), b(64, 0), b(64, 64), b(0, 0), b(64, 64), b(0, 64)};
    clipped.scissor = PixelRect{0, 0, 8, 8};
    frame.overlays.push_back(clipped);
    Image image = Draw(frame);
    EXPECT_TRUE(Near(image.At(10, 10), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(kSize - 10, 10), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(image.At(kSize - 10, kSize - 10), Color32{255, 255, 255, 255}));
    EXPECT_TRUE(Near(image.At(2, kSize - 3), Color32{0, 0, 0, 255})) << "inside the scissor";
    EXPECT_TRUE(Near(image.At(12, kSize - 12), Color32{0, 0, 255, 255})) << "outside the scissor";
    EXPECT_EQ(sRenderer->Stats().overlayBatches, 2);

    // Updating a region (from the top-left) replaces those pixels only.
    const uint8_t yellow[] = {255, 255, 0, 255};
    EXPECT_TRUE(texture->Update(1, 0, 1, 1, yellow));
    EXPECT_FALSE(texture->Update(5, 5, 1, 1, yellow));
    image = Draw(frame);
    EXPECT_TRUE(Near(image.At(kSize - 10, 10), Color32{255, 255, 0, 255}));
    EXPECT_TRUE(Near(image.At(10, 10), Color32{255, 0, 0, 255}));
    EXPECT_EQ(sRenderer->Stats().overlayUploads, 0) << "the same triangles are not uploaded again";
    frame.overlays[1].scissor = PixelRect{0, 0, 16, 16};
    EXPECT_EQ((Draw(frame), sRenderer->Stats().overlayUploads), 0) << "only a scissor changed";
    frame.overlays[1].vertices[0].color = Color32{0, 0, 0, 128};
    EXPECT_EQ((Draw(frame), sRenderer->Stats().overlayUploads), 1);
}

// The built-in shaders are kept compiled in the data folder: a later renderer takes them from there and draws
// the same picture; a damaged file counts for nothing and is written anew.
TEST_F(GlRenderTest, BuiltInShadersComeBackFromTheProgramCache) {
    namespace fs = std::filesystem;
    const brittle::test::TempFolder folder("brittle-program-cache-");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "shaders.cache";
    auto drawWith = [&](Renderer& renderer) {
        auto box = renderer.CreateMesh(test::CubeMesh());
        auto floor = renderer.CreateMesh(test::GroundMesh(8.0f));
        FrameDesc frame = Scene();
        frame.light.shadows = ShadowMode::Soft;
        frame.items[0].mesh = floor.get();
        frame.items[1].mesh = box.get();
        // Two small cubes of one material beside it: the shadow pass looks up their program for a merged
        // run, which links it from the cache in the middle of the pass.
        for (float x : {-1.5f, 1.5f})
            frame.items.push_back({box.get(), &red,
                                   glm::translate(Matrix4(1.0f), Vector3(x, 0.25f, 0)) *
                                       glm::scale(Matrix4(1.0f), Vector3(0.5f)),
                                   0, true});
        renderer.Render(frame);
        Image image;
        std::string error;
        EXPECT_TRUE(renderer.ReadPixels(image, &error)) << error;
        return image;
    };
    std::string error;
    // A first start compiles what the first frame draws, and the rest once it is out; the cache is written
    // then, whole.
    std::unique_ptr<Renderer> first = CreateGlRenderer(&error, {dir.string()});
    ASSERT_TRUE(first) << error;
    const Image compiled = drawWith(*first);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(first->BuildDeferred(&error)) << error;
    first.reset();
    ASSERT_TRUE(fs::exists(file)) << "this driver offers program binaries (Mesa does)";
    const auto written = fs::last_write_time(file);
    std::unique_ptr<Renderer> cached = CreateGlRenderer(&error, {dir.string()});
    ASSERT_TRUE(cached) << error;
    EXPECT_EQ(fs::last_write_time(file), written) << "nothing compiled, nothing written";
    EXPECT_EQ(drawWith(*cached).pixels, compiled.pixels);
    cached.reset();

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "BRSHADE1 and then nothing that makes sense";
    std::unique_ptr<Renderer> rebuilt = CreateGlRenderer(&error, {dir.string()});
    ASSERT_TRUE(rebuilt) << error;
    EXPECT_EQ(drawWith(*rebuilt).pixels, compiled.pixels);
    ASSERT_TRUE(rebuilt->BuildDeferred(&error)) << error;
    EXPECT_GT(fs::file_size(file), 1000u) << "written anew";
    rebuilt.reset();
}

// A shader content registers is kept in the program cache too, under its source: a later renderer
// registering the same source compiles nothing and draws the same; a changed source is compiled anew.
TEST_F(GlRenderTest, RegisteredShadersComeBackFromTheProgramCacheByTheirSource) {
    namespace fs = std::filesystem;
    const brittle::test::TempFolder folder("brittle-program-cache-");
    const fs::path file = folder.path() / "shaders.cache";
    auto tint = [](const char* colour) {
        return ShaderSource{"Test/Tint", ShaderKind::FullScreen, "",
                            std::string("in vec2 v_uv;\nuniform sampler2D _MainTex;\nout vec4 fragColor;\n"
                                        "void main() { fragColor = texture(_MainTex, v_uv) * vec4(") +
                                colour + ", 1.0); }\n",
                            false};
    };
    Material tinting("Test/Tint");
    auto drawWith = [&](Renderer& renderer, const ShaderSource& source) {
        std::string error;
        EXPECT_TRUE(renderer.RegisterShader(source, &error)) << error;
        auto box = renderer.CreateMesh(test::CubeMesh());
        FrameDesc frame = Scene();
        frame.items.erase(frame.items.begin());
        frame.items[0].mesh = box.get();
        frame.cameras[0].imageEffects.push_back({&tinting, nullptr});
        renderer.Render(frame);
        Image image;
        EXPECT_TRUE(renderer.ReadPixels(image, &error)) << error;
        EXPECT_TRUE(renderer.BuildDeferred(&error)) << error;  // as the game does after its first frame
        return image;
    };
    std::string error;
    const Image compiled =
        drawWith(*CreateGlRenderer(&error, {folder.path().string()}), tint("1.0, 0.0, 0.0"));
    const auto written = fs::last_write_time(file);
    EXPECT_EQ(drawWith(*CreateGlRenderer(&error, {folder.path().string()}), tint("1.0, 0.0, 0.0")).pixels,
              compiled.pixels);
    EXPECT_EQ(fs::last_write_time(file), written) << "the same source: nothing compiled, nothing written";
    const Image changed =
        drawWith(*CreateGlRenderer(&error, {folder.path().string()}), tint("0.0, 1.0, 0.0"));
    EXPECT_NE(changed.pixels, compiled.pixels);
    EXPECT_NE(fs::last_write_time(file), written) << "a changed source is compiled and kept";
}

// Warming up draws every program in its states before the frame's screen is cleared: the frame looks and
// counts the same as without it, with image effects, blended items and particles in it.
TEST_F(GlRenderTest, AWarmUpShowsNothingAndCountsNothing) {
    ShaderSource invert{"Test/WarmInvert", ShaderKind::FullScreen, "",
                        "in vec2 v_uv;\nuniform sampler2D _MainTex;\nout vec4 fragColor;\n"
                        "void main() { fragColor = vec4(1.0 - texture(_MainTex, v_uv).rgb, 1.0); }\n",
                        false};
    std::string error;
    ASSERT_TRUE(sRenderer->RegisterShader(invert, &error)) << error;
    Material inverting("Test/WarmInvert");
    Material glass("Lit");
    glass.SetColor("_Color", Color(0.2f, 0.4f, 0.9f, 0.5f));
    FrameDesc frame = Scene();
    frame.light.shadows = ShadowMode::Soft;
    frame.items.push_back(
        {cube.get(), &glass, glm::translate(Matrix4(1.0f), Vector3(1.2f, 0.5f, 0)), 0, true});
    ParticleBatch sparks;
    sparks.additive = true;
    sparks.particles.push_back({Vector3(-1, 0.5f, 0), 0.8f, Color(1, 1, 0, 1), {}});
    frame.particles = {sparks};
    frame.cameras[0].imageEffects.push_back({&inverting, nullptr});
    for (int i = 0; i < 3; ++i) Draw(frame);  // merged runs and scratch textures settled
    const Image before = Draw(frame);
    const RenderStats counted = sRenderer->Stats();
    sRenderer->WarmUp();
    const Image warmed = Draw(frame);
    EXPECT_EQ(warmed.pixels, before.pixels);
    EXPECT_EQ(sRenderer->Stats().drawCalls, counted.drawCalls);
    EXPECT_EQ(sRenderer->Stats().itemsDrawn, counted.itemsDrawn);
    EXPECT_EQ(sRenderer->Stats().particlesDrawn, counted.particlesDrawn);
}

// The pieces of an object: small meshes of one material in a row (each piece its own copy, shaded apart),
// drawn one by one the first frame and then in one call from a merged copy, pixel for pixel the same, with
// each piece's transform of that frame.
TEST_F(GlRenderTest, PiecesOfOneMaterialDrawInOneCallAndLookTheSame) {
    std::vector<std::shared_ptr<Mesh>> pieces;
    std::vector<Material> shades(4, red);
    FrameDesc frame = Scene();
    frame.light.shadows = ShadowMode::Soft;
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(sRenderer->CreateMesh(test::CubeMesh()));
        shades[size_t(i)].SetColor("_Color", Color(0.9f - 0.1f * float(i), 0.1f, 0.1f + 0.05f * float(i), 1));
        const Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(-1.5f + float(i), 0.25f, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(0.5f));
        frame.items.push_back({pieces.back().get(), &shades[size_t(i)], model, 0, true});
    }
    const Image one = Draw(frame);
    const RenderStats first = sRenderer->Stats();
    const Image merged = Draw(frame);
    const RenderStats second = sRenderer->Stats();
    EXPECT_EQ(merged.pixels, one.pixels);
    EXPECT_EQ(second.itemsDrawn, first.itemsDrawn);
    EXPECT_EQ(second.shadowCasters, first.shadowCasters);
    EXPECT_LE(second.drawCalls, first.drawCalls - 6) << "five red items a pass, in one call each";

    // A piece that moves is drawn where it is now.
    const CameraDesc& camera = frame.cameras[0];
    const Vector3 from(1.5f, 0.25f, 0), to(1.5f, 1.75f, 0);
    frame.items.back().model = glm::translate(Matrix4(1.0f), to) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    const Image moved = Draw(frame);
    EXPECT_LT(sRenderer->Stats().drawCalls, first.drawCalls);
    EXPECT_GT(PixelAt(moved, camera, to).r, PixelAt(moved, camera, to).g + 40) << "red where it went";
    EXPECT_FALSE(Near(PixelAt(moved, camera, from), PixelAt(one, camera, from), 20))
        << "gone from where it was";

    // What the camera cannot see is not drawn.
    frame.items.push_back(
        {cube.get(), &groundMaterial, glm::translate(Matrix4(1.0f), Vector3(0, 0, -40)), 0, true});
    Draw(frame);
    EXPECT_EQ(sRenderer->Stats().itemsCulled, 1);
}

// While pieces fly off, the run of what is left changes from frame to frame: the merged copy of a run that
// was not drawn is let go of at the end of that frame, and a run drawn again soon after is merged again at
// once.
TEST_F(GlRenderTest, AMergedCopyGoesWithTheFrameThatNoLongerDrawsIt) {
    std::vector<std::shared_ptr<Mesh>> pieces;
    std::vector<Material> shades(4, red);
    FrameDesc whole = Scene();
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(sRenderer->CreateMesh(test::CubeMesh()));
        shades[size_t(i)].SetColor("_Color", Color(0.9f - 0.1f * float(i), 0.1f, 0.1f, 1));
        const Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(-1.5f + float(i), 0.25f, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(0.5f));
        whole.items.push_back({pieces.back().get(), &shades[size_t(i)], model, 0, true});
    }
    FrameDesc broken = whole;
    broken.items.pop_back();  // one piece gone
    Draw(whole);
    Draw(whole);
    const RenderStats merged = sRenderer->Stats();
    EXPECT_EQ(merged.mergedRuns, 1);
    Draw(broken);
    EXPECT_EQ(sRenderer->Stats().mergedRuns, 0) << "the whole object's copy went with the frame";
    Draw(broken);
    EXPECT_EQ(sRenderer->Stats().mergedRuns, 1);
    Draw(whole);
    EXPECT_EQ(sRenderer->Stats().mergedRuns, 1);
    EXPECT_EQ(sRenderer->Stats().drawCalls, merged.drawCalls) << "merged again in its first frame back";
}

TEST_F(GlRenderTest, ImageEffectsRunInOrderFromTheCameraPicture) {
    ShaderSource invert{
        "Test/Invert", ShaderKind::FullScreen, "",
        "in vec2 v_uv;\nuniform sampler2D _MainTex;\nuniform float _Amount;\nout vec4 fragColor;\n"
        "void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, "
        "_Amount), 1.0); }\n",
        false};
    std::string error;
    ASSERT_TRUE(sRenderer->RegisterShader(invert, &error)) << error;
    ShaderSource fromProperty{"Test/FromProperty", ShaderKind::FullScreen, "",
                              "in vec2 v_uv;\nuniform sampler2D _Picture;\nout vec4 fragColor;\n"
                              "void main() { fragColor = texture(_Picture, v_uv); }\n",
                              false};
    ASSERT_TRUE(sRenderer->RegisterShader(fromProperty, &error)) << error;
    ShaderSource broken{"Test/Broken", ShaderKind::FullScreen, "", "void main() { nonsense; }", false};
    EXPECT_FALSE(sRenderer->RegisterShader(broken, &error));
    EXPECT_NE(error.find("Test/Broken"), std::string::npos) << error;

    Material inverting("Test/Invert");
    inverting.SetFloat("_Amount", 1.0f);
    FrameDesc frame = Scene();
    frame.items.erase(frame.items.begin());
    CameraDesc& camera = frame.cameras[0];
    Image plain = Draw(frame);

    int callbackRuns = 0;
    camera.imageEffects.push_back({&inverting, nullptr});
    // A callback pass that goes through a half-size scratch texture handed to a material by property name,
    // as a glow effect does.
    Material composing("Test/FromProperty");
    camera.imageEffects.push_back(
        {nullptr, [&](ImageEffectContext& context, const Texture& source, const RenderTexture* destination) {
             ++callbackRuns;
             EXPECT_EQ(context.Output().width, kSize);
             std::shared_ptr<RenderTexture> half =
                 context.GetTemporary(source.Width() / 2, source.Height() / 2);
             context.Blit(source, half.get(), nullptr);
             composing.SetTexture("_Picture", half);
             context.Blit(source, destination, &composing);
         }});
    Image image = Draw(frame);
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_EQ(sRenderer->Stats().imageEffectPasses, 2);
    // Inside even areas (the half-size copy blurs edges only).
    for (const Vector3& world : {Vector3(0, 0.5f, -0.5f), Vector3(-2.5f, 2.5f, 0)}) {
        Color32 a = PixelAt(plain, camera, world), b = PixelAt(image, camera, world);
        EXPECT_NEAR(b.r, 255 - a.r, 3);
        EXPECT_NEAR(b.g, 255 - a.g, 3);
        EXPECT_NEAR(b.b, 255 - a.b, 3);
    }
    // The scratch textures (the camera's picture, the one between the two passes, the half-size copy) stay
    // while the effects run, and go with the first frame that has none.
    EXPECT_EQ(sRenderer->Stats().scratchTextures, 3);
    camera.imageEffects.clear();
    Draw(frame);
    EXPECT_EQ(sRenderer->Stats().scratchTextures, 0);
}

TEST_F(GlRenderTest, ParticlesDrawAsSpritesAndAsMeshes) {
    FrameDesc frame = Scene();
    frame.items.clear();
    const CameraDesc& camera = frame.cameras[0];
    ParticleBatch sprites;
    sprites.particles.push_back({Vector3(-1, 0.5f, 0), 0.8f, Color(1, 1, 0, 1), {}});
    ParticleBatch meshes;
    meshes.mesh = cube.get();
    meshes.particles.push_back({Vector3(1, 0.5f, 0), 0.6f, Color(0, 1, 0, 1), {}});
    frame.particles = {sprites, meshes};
    Image image = Draw(frame);
    Color32 sprite = PixelAt(image, camera, Vector3(-1, 0.5f, 0));
    EXPECT_GT(sprite.r, 200);
    EXPECT_GT(sprite.g, 200);
    EXPECT_LT(sprite.b, 120);
    Color32 mesh = PixelAt(image, camera, Vector3(1, 0.5f, 0));
    EXPECT_GT(mesh.g, mesh.r + 40);
    EXPECT_EQ(sRenderer->Stats().particlesDrawn, 2);
}

TEST_F(GlRenderTest, ScreenshotWritesAReadablePngOfTheFrame) {
    Image frame = Draw(Scene());
    const brittle::test::TempFolder folder("brittle-screenshot-");
    std::string path = (folder / "screenshot.png").string();
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*sRenderer, path, &error)) << error;
    Image back;
    ASSERT_TRUE(LoadImageFile(path, back, &error)) << error;
    EXPECT_EQ(back.width, kSize);
    EXPECT_EQ(back.height, kSize);
    EXPECT_EQ(back.pixels, frame.pixels);
    std::remove(path.c_str());
    EXPECT_FALSE(SaveScreenshot(*sRenderer, "/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(GlRenderTest, TexturesLoadFromPngFiles) {
    Image image;
    image.width = 3;
    image.height = 2;
    image.pixels.assign(3 * 2 * 4, 200);
    const brittle::test::TempFolder folder("brittle-texture-");
    std::string path = (folder / "texture.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, image, &error)) << error;
    auto texture = sRenderer->LoadTexture(path, &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    std::remove(path.c_str());
    EXPECT_EQ(sRenderer->LoadTexture(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
