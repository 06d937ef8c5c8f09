// What the render system tells the renderer each frame, built from the scene's components (null renderer):
// cameras, the light, mesh renderers and their materials, particle effects, image effects and overlays.

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderQueries.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"

namespace engine {
namespace {

// Runs a whole engine with a null renderer, so that a test builds a scene, calls Frame and reads
// both the frame description and the renderer's counts. The engine is handed the render system and
// the fixture keeps a plain pointer to it.
class RenderSceneTest : public testing::Test {
protected:
    RenderSceneTest() {
        Screen::Reset();
        auto system = std::make_unique<SceneRenderSystem>(CreateNullRenderer());
        // The pointer is taken before the move, since system is empty afterwards.
        render = system.get();
        engine.SetRenderer(std::move(system));
        cube = MakeMeshAsset(test::CubeMesh(), "Cube");
    }
    // The quality level is static and outlives the fixture, so a test that lowers it must not
    // leave it low for the next one.
    ~RenderSceneTest() override { Application::qualityLevel = Application::kQualityLevelCount - 1; }

    // The objects made here share the one cube asset. A null material is passed on as it is, and
    // the render system then has to supply a default.
    Ref<MeshRenderer> MeshObject(const std::string& name, int layer,
                                 std::shared_ptr<Material> material = nullptr,
                                 Vector3 position = Vector3(0.0f)) {
        auto go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>(cube);
        return go->AddComponent<MeshRenderer>(std::move(material));
    }
    Ref<Camera> CameraObject(const std::string& name, float depth) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(Vector3(0, 1, -5));
        auto camera = go->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
    // Runs one frame at the fixed default step and hands out the render system's record of it.
    // Finish reading one frame before asking for the next, which may replace it.
    const FrameDesc& Frame() {
        engine.RunFrame(Engine::kDefaultFrameTime);
        return render->lastFrame();
    }

    Engine engine;
    SceneRenderSystem* render = nullptr;
    std::shared_ptr<MeshAsset> cube;
};

TEST_F(RenderSceneTest, TheFrameHoldsWhatIsEnabledAndDrawn) {
    Ref<Camera> main = CameraObject("Main", 1);
    main->backgroundColor = Color(1, 0, 0, 1);
    main->fieldOfView = 40;
    // Clearing bit 9 here and giving the other camera only bit 8 leaves layer 9 without a viewer,
    // so its object must not reach the frame at all.
    main->cullingMask = ~(1u << 9);
    Ref<Camera> overlay = CameraObject("Overlay", -1);
    overlay->cullingMask = 1u << 8;
    overlay->clearFlags = ClearFlags::DepthOnly;

    auto lightObject = GameObject::Create("Sun");
    lightObject->transform().SetEulerAngles(Vector3(50, 30, 0));
    Ref<Light> sun = lightObject->AddComponent<Light>();
    sun->shadows = ShadowMode::Hard;
    GameObject::Create("Second sun")->AddComponent<Light>()->shadows = ShadowMode::Soft;

    Ref<MeshRenderer> onDefault = MeshObject("Default layer", 0, nullptr, Vector3(1, 2, 3));
    onDefault->castShadows = false;
    MeshObject("Layer 8", 8);
    MeshObject("Layer 9, drawn by no camera", 9);
    // This object and the three after it must yield no item: a disabled renderer, an inactive
    // object, no filter, and a filter without a mesh.
    MeshObject("Disabled renderer", 0)->SetEnabled(false);
    MeshObject("Inactive object", 0)->gameObject().SetActive(false);
    GameObject::Create("No mesh")->AddComponent<MeshRenderer>();
    auto noFilterMesh = GameObject::Create("Empty filter");
    noFilterMesh->AddComponent<MeshFilter>();
    noFilterMesh->AddComponent<MeshRenderer>();

    const FrameDesc& f = Frame();
    EXPECT_EQ(f.screenWidth, 540);
    EXPECT_EQ(f.screenHeight, 960);
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].depth, -1) << "drawing order";
    EXPECT_EQ(f.cameras[0].clearFlags, ClearFlags::DepthOnly);
    EXPECT_EQ(f.cameras[1].background, Color(1, 0, 0, 1));
    EXPECT_EQ(f.cameras[1].fieldOfView, 40);
    EXPECT_EQ(f.cameras[1].position, Vector3(0, 1, -5));

    EXPECT_EQ(f.light.shadows, ShadowMode::Hard) << "the first enabled light";
    EXPECT_EQ(f.light.shadowMapSize, 2048) << "high quality";
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(f.light.rotation, lightObject->transform().rotation()), 1.0f, 1e-5f);

    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].layer, 0);
    EXPECT_EQ(Vector3(f.items[0].model[3]), Vector3(1, 2, 3));
    EXPECT_FALSE(f.items[0].castShadows);
    EXPECT_EQ(f.items[1].layer, 8);
    ASSERT_NE(f.items[0].material, nullptr) << "no material: the plain white lit one";
    EXPECT_EQ(f.items[0].material->Shader(), "Lit");

    const RenderStats& stats = render->renderer().Stats();
    EXPECT_EQ(stats.cameras, 2);
    // The main camera draws layers 0 and 8 and the overlay camera draws layer 8 again, which makes
    // 2 + 1 = 3.
    EXPECT_EQ(stats.itemsDrawn, 3) << "the overlay camera draws layer 8 only";
    EXPECT_EQ(stats.shadowCasters, 1);

    // Switched at run time: the next frame draws the new state.
    sun->shadows = ShadowMode::Soft;
    Application::qualityLevel = 0;
    onDefault->gameObject().SetActive(false);
    const FrameDesc& g = Frame();
    EXPECT_EQ(g.light.shadows, ShadowMode::Hard) << "low quality draws soft shadows hard";
    EXPECT_EQ(g.light.shadowMapSize, 512);
    EXPECT_EQ(g.items.size(), 1u);
    Application::qualityLevel = 2;
    EXPECT_EQ(Frame().light.shadows, ShadowMode::Soft);

    sun->SetEnabled(false);
    EXPECT_EQ(Frame().light.shadows, ShadowMode::Soft) << "the second light takes over";
    // With sun disabled, Light::main() is the second light. Destroying its object leaves no light,
    // and the frame must then carry intensity 0 and no shadows instead of the old values.
    DestroyImmediate(Ref<Object>(Light::main()->gameObject()));
    const FrameDesc& dark = Frame();
    EXPECT_EQ(dark.light.intensity, 0.0f);
    EXPECT_EQ(dark.light.shadows, ShadowMode::Off);
}

TEST_F(RenderSceneTest, MainCameraByTagAndAllCamerasInDepthOrder) {
    Ref<Camera> a = CameraObject("A", 5);
    Ref<Camera> b = CameraObject("B", 0);
    Ref<Camera> c = CameraObject("C", 5);
    EXPECT_FALSE(Camera::main());
    c->gameObject().tag = "MainCamera";
    b->gameObject().tag = "MainCamera";
    // C was tagged before B, yet B wins, so the order of tagging does not decide. In the list
    // below, A and C share depth 5 and keep the order they were created in.
    EXPECT_EQ(Camera::main(), b) << "the first enabled one tagged MainCamera";
    EXPECT_EQ(Camera::allCameras(), (std::vector<Ref<Camera>>{b, a, c}));
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Ref<Camera>>{a, c}));
}

TEST_F(RenderSceneTest, ScreenPointsAndRaysFollowTheScreenOrTheTargetTexture) {
    Ref<Camera> camera = CameraObject("Camera", 0);
    camera->transform().LookAt(Vector3(0.3f, 0.2f, 0));
    Screen::PretendSize(1080, 1920);
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(0.5f, 1, 1), Vector3(-1, 0.2f, 2)}) {
        // Goes to the screen and back: the point becomes a pixel, the pixel a ray, and the ray has
        // to pass through the point. The dot product gives the distance along the ray to its
        // nearest point, which needs a direction of length 1.
        Vector3 screen = camera->WorldToScreenPoint(world);
        Ray ray = camera->ScreenPointToRay(screen);
        Vector3 closest = ray.GetPoint(glm::dot(world - ray.origin, ray.direction));
        EXPECT_LT(glm::length(closest - world), 1e-3f);
    }
    EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6f);
    // Half of 1080 by 1920 is (540, 960), and the ray through the middle must follow the camera's
    // forward axis.
    Ray centre = camera->ScreenPointToRay(Vector3(540, 960, 0));
    EXPECT_LT(glm::length(centre.direction - camera->transform().forward()), 1e-4f);

    // A target texture takes the place of the screen: 200 x 100 gives aspect 2 and a centre at
    // (100, 50), although Screen is still 1080 x 1920.
    camera->targetTexture = render->renderer().CreateRenderTexture(200, 100, true);
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-6f);
    Ray textureCentre = camera->ScreenPointToRay(Vector3(100, 50, 0));
    EXPECT_LT(glm::length(textureCentre.direction - camera->transform().forward()), 1e-4f);
    Screen::Reset();
}

TEST_F(RenderSceneTest, SharedMaterialsChangeEveryUserAndOwnCopiesOnlyTheirRenderer) {
    CameraObject("Camera", 0);
    auto shared = std::make_shared<Material>("Lit");
    shared->SetColor("_Color", Color(0, 0, 1, 1));
    Ref<MeshRenderer> first = MeshObject("First", 0, shared);
    Ref<MeshRenderer> second = MeshObject("Second", 0, shared);

    // Set after both renderers got the material, to show that they hold the same object and not a
    // copy.
    shared->SetColor("_RimColor", Color(1, 1, 0, 1));
    const FrameDesc& f = Frame();
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].material, shared.get());
    EXPECT_EQ(f.items[1].material, shared.get());

    // First access of material() makes the renderer's own copy; later accesses keep it.
    std::shared_ptr<Material> own = first->material();
    EXPECT_TRUE(first->hasOwnMaterial());
    EXPECT_NE(own, shared);
    EXPECT_EQ(first->material(), own);
    // Once a renderer has its own copy, sharedMaterial() returns that copy too, no longer the
    // material given at first.
    EXPECT_EQ(first->sharedMaterial(), own);
    own->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_EQ(shared->GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(own->GetColor("_RimColor"), Color(1, 1, 0, 1)) << "the copy starts as the shared material was";
    const FrameDesc& g = Frame();
    EXPECT_EQ(g.items[0].material, own.get());
    EXPECT_EQ(g.items[1].material, shared.get());

    // Copies: an own material is copied again, a shared one stays shared.
    Ref<MeshRenderer> copyOfFirst = Instantiate(first);
    ASSERT_TRUE(copyOfFirst);
    Ref<MeshRenderer> copyOfSecond = Instantiate(second);
    ASSERT_TRUE(copyOfSecond);
    EXPECT_TRUE(copyOfFirst->hasOwnMaterial());
    // The new renderer must not share own with first, or recolouring one would recolour the other;
    // only the values are carried over.
    EXPECT_NE(copyOfFirst->sharedMaterial(), own);
    EXPECT_EQ(copyOfFirst->sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(copyOfSecond->sharedMaterial(), shared);

    // SetMaterial gives an own copy of what it is given; SetSharedMaterial shares again.
    auto blinking = std::make_shared<Material>("Blinking");
    second->SetMaterial(blinking);
    EXPECT_NE(second->sharedMaterial(), blinking);
    EXPECT_EQ(second->sharedMaterial()->Shader(), "Blinking");
    first->SetSharedMaterial(shared);
    EXPECT_FALSE(first->hasOwnMaterial());
    EXPECT_EQ(Frame().items[0].material, shared.get());

    Ref<MeshRenderer> bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->material()->Shader(), "Lit") << "never null";
}

// A pass on the camera's object, as the glow effect of a later issue is written.
class CountingPass : public Behaviour<CountingPass>, public ImageEffectPass {
public:
    // Hands source to destination without a material. The test below checks that the pass is
    // listed and counted, not what it draws.
    void OnRenderImage(ImageEffectContext& context, const Texture& source,
                       const RenderTexture* destination) override {
        context.Blit(source, destination, nullptr);
    }
};

TEST_F(RenderSceneTest, ImageEffectsAreTheCameraObjectsPassesThenItsMaterials) {
    Ref<Camera> camera = CameraObject("Camera", 0);
    camera->gameObject().AddComponent<CountingPass>();
    camera->gameObject().AddComponent<CountingPass>()->SetEnabled(false);
    camera->imageEffects.push_back(std::make_shared<Material>("Fade"));
    const FrameDesc& f = Frame();
    ASSERT_EQ(f.cameras.size(), 1u);
    // Three effects were added and two remain: the disabled pass is left out, the enabled one
    // comes first as a callback, and the material follows.
    ASSERT_EQ(f.cameras[0].imageEffects.size(), 2u);
    EXPECT_TRUE(f.cameras[0].imageEffects[0].callback);
    EXPECT_EQ(f.cameras[0].imageEffects[1].material->Shader(), "Fade");
    EXPECT_EQ(render->renderer().Stats().imageEffectPasses, 2);
}

TEST_F(RenderSceneTest, OverlayProvidersRunInSortOrder) {
    std::vector<int> calls;
    // The returned function outlives this call, so tag is captured by value, while calls is
    // captured by reference to collect the order from all three providers.
    auto provider = [&calls](int tag) {
        return [&calls, tag](FrameDesc& frame) {
            calls.push_back(tag);
            OverlayBatch batch;
            batch.vertices.resize(3);
            batch.vertices[0].position = Vector2(float(tag), 0);
            frame.overlays.push_back(batch);
        };
    };
    render->AddOverlayProvider(10, provider(1));
    const int second = render->AddOverlayProvider(-5, provider(2));
    render->AddOverlayProvider(10, provider(3));
    const FrameDesc& f = Frame();
    // The provider at -5 runs before those at 10, and the two at 10 run in the order they were
    // added: 2, 1, 3.
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 3}));
    ASSERT_EQ(f.overlays.size(), 3u);
    EXPECT_EQ(f.overlays[0].vertices[0].position.x, 2);
    EXPECT_EQ(render->renderer().Stats().overlayBatches, 3);
    render->RemoveOverlayProvider(second);
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(RenderSceneTest, ParticleEffectsBurstFlyAndDestroyTheirObjectWhenDone) {
    CameraObject("Camera", 0);
    auto go = GameObject::Create("Hit");
    go->transform().SetPosition(Vector3(0, 1, 0));
    go->transform().SetEulerAngles(Vector3(180, 0, 0));  // the burst's "up" now points down
    ParticleBurst first;
    first.desc.count = 10;
    // With no cone, one speed and no gravity the particles move in a straight line at 1 unit per
    // second, so the object's rotation alone decides where they go.
    first.desc.coneAngle = 0;
    first.desc.minSpeed = first.desc.maxSpeed = 1;
    first.desc.gravity = Vector3(0.0f);
    first.desc.minLifetime = first.desc.maxLifetime = 0.5f;
    ParticleBurst later = first;
    later.desc.count = 5;
    later.delay = 0.2f;
    Ref<ParticleEffect> effect = go->AddComponent<ParticleEffect>();
    effect->bursts = {first, later};
    effect->destroyWhenDone = true;

    const FrameDesc& f = Frame();
    ASSERT_EQ(f.particles.size(), 1u) << "the first burst shows in the frame the effect starts";
    EXPECT_EQ(f.particles[0].particles.size(), 10u);
    EXPECT_EQ(f.particles[0].particles[0].position, Vector3(0, 1, 0));
    for (int i = 0; i < 14; ++i) Frame();  // a quarter of a second
    ASSERT_EQ(render->lastFrame().particles.size(), 1u);
    // The second burst starts at 0.2 s and the first lives for 0.5 s, so at this point both are
    // alive and 10 + 5 = 15 particles are listed.
    EXPECT_EQ(render->lastFrame().particles[0].particles.size(), 15u);
    EXPECT_LT(render->lastFrame().particles[0].particles[0].position.y, 1.0f) << "turned by the object";
    // The last burst starts at 0.2 s and lives 0.5 s, so it is over after about 0.7 s; the 40
    // frames are only an upper limit, and the loop ends early once go turns empty.
    for (int i = 0; i < 40 && go; ++i) Frame();
    EXPECT_FALSE(go) << "destroyed once every burst was emitted and every particle died";
    EXPECT_TRUE(render->lastFrame().particles.empty());
}

// The glow asks whether anything on its layers is shown: enabled mesh renderers and particle effects count,
// whatever a camera draws; disabled ones and other layers do not.
TEST_F(RenderSceneTest, AnyRendererOnLayersSeesTheEnabledRenderersAndEffectsOfTheMasksLayers) {
    Ref<MeshRenderer> mesh = MeshObject("Glowing", 5);
    auto spark = GameObject::Create("Spark");
    spark->SetLayer(9);
    Ref<ParticleEffect> effect = spark->AddComponent<ParticleEffect>();
    // No frame has run and there is no camera, so the answer comes from the scene's components
    // alone.
    EXPECT_TRUE(AnyRendererOnLayers(1u << 5));
    EXPECT_TRUE(AnyRendererOnLayers(1u << 9));
    EXPECT_TRUE(AnyRendererOnLayers((1u << 4) | (1u << 9)));
    EXPECT_FALSE(AnyRendererOnLayers(1u << 4));
    EXPECT_FALSE(AnyRendererOnLayers(0));
    // Two ways to hide: the mesh renderer itself is disabled, while the effect stays enabled on an
    // inactive object.
    mesh->SetEnabled(false);
    effect->gameObject().SetActive(false);
    EXPECT_FALSE(AnyRendererOnLayers((1u << 5) | (1u << 9)));
    mesh->SetEnabled(true);
    EXPECT_TRUE(AnyRendererOnLayers(1u << 5));
}

TEST_F(RenderSceneTest, ParticleEffectsRunOnGameOrRealTime) {
    CameraObject("Camera", 0);
    ParticleBurst burst;
    burst.desc.minLifetime = burst.desc.maxLifetime = 0.1f;
    Ref<ParticleEffect> game = GameObject::Create("Game time")->AddComponent<ParticleEffect>();
    game->bursts = {burst};
    Ref<ParticleEffect> real = GameObject::Create("Real time")->AddComponent<ParticleEffect>();
    real->bursts = {burst};
    real->useRealTime = true;
    // Stops game time only; the effect with useRealTime has to go on and end its 0.1 s of life
    // during the twelve frames.
    Time::SetTimeScale(0);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->particleCount(), burst.desc.count) << "paused with the game";
    EXPECT_FALSE(real->isPlaying());
    EXPECT_EQ(real->particleCount(), 0);
    Time::SetTimeScale(1);
    real->Play();
    EXPECT_TRUE(real->isPlaying());
    // With true, Stop also removes the particles still in flight, which the pause had kept alive.
    game->Stop(true);
    EXPECT_EQ(game->particleCount(), 0);
}

TEST_F(RenderSceneTest, AMeshThatCannotBeDrawnIsSkippedWithOneErrorLine) {
    CameraObject("Camera", 0);
    MeshData broken = test::CubeMesh();
    // 24 positions now face 23 normals, which the renderer refuses.
    broken.normals.pop_back();
    auto go = GameObject::Create("Broken");
    go->AddComponent<MeshFilter>(MakeMeshAsset(broken, "Broken"));
    go->AddComponent<MeshRenderer>();
    std::vector<std::string> errors;
    Log::SetCapture([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // Two frames run with the broken mesh, and the single error shows that the failure is not
    // reported again on the second.
    Frame();
    Frame();
    Log::SetCapture({});
    EXPECT_TRUE(render->lastFrame().items.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Mesh \"Broken\" cannot be drawn"), std::string::npos) << errors[0];
    // New data on the same asset has to lead to another attempt, so the earlier failure must not
    // stick to it.
    go->GetComponent<MeshFilter>()->sharedMesh->SetData(test::CubeMesh());
    EXPECT_EQ(Frame().items.size(), 1u) << "drawn once its data is sound";
}

}  // namespace
}  // namespace engine
