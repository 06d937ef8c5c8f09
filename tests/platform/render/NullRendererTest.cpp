/*
 * Feeds the renderer made by CreateNullRenderer hand-built meshes, frames and shaders and checks
 * what it reports back. One frame is filled with entries that must count and entries that must
 * not, then rendered twice so that the statistics can be compared with a hand count. The other
 * tests send it malformed meshes, reading the reason from the captured log, and ask for a shader
 * name before and after registering it.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

TEST(NullRenderer, CountsWhatTheGlRendererWouldDraw) {
    auto renderer = CreateNullRenderer();
    EXPECT_TRUE(renderer->IsNull());
    auto cube = renderer->CreateMesh(test::CubeMesh());
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->VertexCount(), 24);
    EXPECT_EQ(cube->IndexCount(), 36);
    EXPECT_EQ(cube->LocalBounds().max, Vector3(0.5f));
    Material lit("Lit");

    FrameDesc frame;
    frame.screenWidth = 64;
    frame.screenHeight = 64;
    CameraDesc everything = test::FrontCamera();
    CameraDesc onlyLayer5 = everything;
    // Layers are bits of the mask, so this camera sees layer 5 alone, while the first one still
    // sees both layers 0 and 5.
    onlyLayer5.cullingMask = 1u << 5;
    onlyLayer5.imageEffects.push_back({&lit, nullptr});
    onlyLayer5.imageEffects.push_back({});  // neither material nor callback: no pass
    frame.cameras = {everything, onlyLayer5};
    frame.items.push_back({cube.get(), &lit, Matrix4(1.0f), 0, true});
    frame.items.push_back({cube.get(), &lit, Matrix4(1.0f), 5, false});
    frame.items.push_back({cube.get(), &lit, Matrix4(1.0f), 40, true});  // no such layer: never drawn
    frame.items.push_back({nullptr, &lit, Matrix4(1.0f), 0, true});      // no mesh: skipped
    ParticleBatch sprites;
    sprites.particles.resize(3);
    frame.particles.push_back(sprites);
    OverlayBatch overlay;
    overlay.vertices.resize(3);
    // The second batch has no vertices and must not be counted, so overlayBatches ends at 1.
    frame.overlays = {overlay, OverlayBatch{}};
    frame.light.shadows = ShadowMode::Soft;

    renderer->Render(frame);
    const RenderStats& s = renderer->Stats();
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.itemsDrawn, 3);      // two by the first camera, one by the second
    EXPECT_EQ(s.shadowCasters, 2);   // the layer-40 item still casts; the unmeshed one does not
    EXPECT_EQ(s.particlesDrawn, 3);  // seen by the first camera only (layer 0)
    EXPECT_EQ(s.imageEffectPasses, 1);
    EXPECT_EQ(s.overlayBatches, 1);
    // Two shadow casters, three items, one particle batch, one image effect pass and one overlay
    // batch make 8 draw calls; the three sprites go out in a single call.
    EXPECT_EQ(s.drawCalls, 2 + 3 + 1 + 1 + 1);

    frame.light.shadows = ShadowMode::Off;
    renderer->Render(frame);
    EXPECT_EQ(renderer->Stats().frames, 2);
    EXPECT_EQ(renderer->Stats().shadowCasters, 0);

    Image image;
    std::string error;
    EXPECT_FALSE(renderer->ReadPixels(image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SaveScreenshot(*renderer, "/nonexistent/never.png", &error));
}

TEST(NullRenderer, RefusesBrokenMeshesWithAReason) {
    auto renderer = CreateNullRenderer();
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    MeshData outOfRange = test::CubeMesh();
    // The cube has 24 vertices, so valid indices run from 0 to 23 and 24 is the first one out of
    // range.
    outOfRange.indices[5] = 24;
    MeshData missingNormals = test::CubeMesh();
    missingNormals.normals.pop_back();
    MeshData partialTriangle = test::CubeMesh();
    partialTriangle.indices.pop_back();
    MeshData empty;
    for (const MeshData* m : {&outOfRange, &missingNormals, &partialTriangle, &empty})
        EXPECT_EQ(renderer->CreateMesh(*m), nullptr);
    // The capture writes into the local errors, so it has to be removed before that vector goes
    // out of scope.
    Log::SetCapture({});
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("index out of range"), std::string::npos) << errors[0];
}

TEST(NullRenderer, KnowsTheBuiltInShadersAndRegisteredOnes) {
    auto renderer = CreateNullRenderer();
    for (const char* name : {"Lit", "Ground", "Blinking", "Unlit"})
        EXPECT_TRUE(renderer->HasShader(name)) << name;
    EXPECT_FALSE(renderer->HasShader("Glow"));
    std::string error;
    EXPECT_TRUE(
        renderer->RegisterShader({"Glow", ShaderKind::FullScreen, "", "void main() {}", false}, &error));
    EXPECT_TRUE(renderer->HasShader("Glow"));
}

}  // namespace
}  // namespace engine
