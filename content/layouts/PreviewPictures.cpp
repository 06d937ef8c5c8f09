#include "content/layouts/PreviewPictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "content/layouts/FindTemplates.h"
#include "content/layouts/Stage.h"
#include "content/models/ObjectModel.h"
#include "platform/core/Rotation.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"

namespace brittle {
namespace {

using engine::Vector3;

constexpr int kSupersample = 2;                    // drawn at twice the size, averaged down: smooth edges
constexpr float kFieldOfView = 28.0f;              // degrees; a long lens keeps the find undistorted
const Vector3 kViewDirection{0.0f, -0.38f, 1.0f};  // from the front, a little above, as the level looks
// A hammer hangs head down in its template; turned so, its head points up and to the right across the cell.
constexpr float kHammerRoll = 135.0f;
const engine::Color kSilhouette{0.36f, 0.24f, 0.15f, 0.28f};

std::string Lower(std::string_view id) {
    std::string out(id);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

engine::Image Transparent() {
    engine::Image image;
    image.width = kPreviewSize;
    image.height = kPreviewSize;
    image.pixels.assign(size_t(kPreviewSize) * kPreviewSize * 4, 0);
    return image;
}

// Whether an object of the template is shown: itself and every parent up to the root (the root of a
// template is inactive by nature, so it is not asked).
bool Shown(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* o = &object; o && o != &root;) {
        if (!o->activeSelf()) return false;
        auto parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}

// Averages each kSupersample x kSupersample block; the colours are weighed by their alpha so the
// transparent background does not darken the edges.
engine::Image Downsample(const engine::Image& big) {
    engine::Image out = Transparent();
    for (int y = 0; y < kPreviewSize; ++y) {
        for (int x = 0; x < kPreviewSize; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < kSupersample; ++dy) {
                for (int dx = 0; dx < kSupersample; ++dx) {
                    const int sx = x * kSupersample + dx, sy = y * kSupersample + dy;
                    if (sx >= big.width || sy >= big.height) continue;
                    const uint8_t* p = &big.pixels[(size_t(sy) * big.width + sx) * 4];
                    const float pa = p[3] / 255.0f;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            }
            uint8_t* q = &out.pixels[(size_t(y) * kPreviewSize + x) * 4];
            const float n = float(kSupersample * kSupersample);
            if (a > 0) {
                q[0] = uint8_t(std::clamp(r / a, 0.0f, 255.0f));
                q[1] = uint8_t(std::clamp(g / a, 0.0f, 255.0f));
                q[2] = uint8_t(std::clamp(b / a, 0.0f, 255.0f));
            }
            q[3] = uint8_t(std::clamp(a / n * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

// rollDegrees turns the find about the view's axis first (a long hammer shown across the picture).
engine::Image Render(engine::Renderer& renderer, std::string_view templatePath, float rollDegrees) {
    engine::Ref<engine::GameObject> root = engine::Resources::Load(templatePath);
    if (!root) return Transparent();

    // Seen from the side (a quarter turn about the vertical), then rolled.
    const engine::Matrix4 roll =
        glm::rotate(engine::Matrix4(1.0f), glm::radians(rollDegrees), glm::normalize(kViewDirection)) *
        (rollDegrees != 0 ? glm::rotate(engine::Matrix4(1.0f), glm::radians(90.0f), Vector3(0, 1, 0))
                          : engine::Matrix4(1.0f));
    engine::FrameDesc frame;
    std::vector<std::shared_ptr<engine::Mesh>> held;
    engine::Bounds bounds;
    bool any = false;
    for (const auto& meshRenderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!meshRenderer->enabled() || !Shown(meshRenderer->gameObject(), *root)) continue;
        auto filter = meshRenderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh || !meshRenderer->sharedMaterial()) continue;
        std::shared_ptr<engine::Mesh> mesh = filter->sharedMesh->GpuMesh(renderer);
        if (!mesh) continue;
        engine::DrawItem item;
        item.mesh = mesh.get();
        item.material = meshRenderer->sharedMaterial().get();
        item.model = roll * meshRenderer->transform().localToWorldMatrix();
        item.castShadows = false;
        const engine::Bounds b = engine::TransformBounds(filter->sharedMesh->bounds(), item.model);
        if (!any) {
            bounds = b;
            any = true;
        } else {
            bounds.min = glm::min(bounds.min, b.min);
            bounds.max = glm::max(bounds.max, b.max);
        }
        frame.items.push_back(item);
        held.push_back(std::move(mesh));
    }
    if (!any) return Transparent();

    const int size = kPreviewSize * kSupersample;
    std::shared_ptr<engine::RenderTexture> target = renderer.CreateRenderTexture(size, size, true);
    if (!target) return Transparent();

    // The camera looks at the find's middle from far enough that its bounding sphere fills the picture.
    const Vector3 centre = bounds.Center();
    const float radius = std::max(glm::length(bounds.Extents()), 1e-3f);
    const Vector3 direction = glm::normalize(kViewDirection);
    const float distance = radius / std::sin(glm::radians(kFieldOfView) * 0.5f);
    engine::CameraDesc camera;
    camera.position = centre - direction * distance;
    camera.rotation = engine::LookRotation(direction);
    camera.fieldOfView = kFieldOfView;
    camera.nearClip = std::max(distance - radius * 2, 0.01f);
    camera.farClip = distance + radius * 2;
    camera.background = engine::Color(0, 0, 0, 0);
    camera.target = target.get();
    frame.cameras.push_back(camera);
    frame.screenWidth = size;
    frame.screenHeight = size;
    frame.light.rotation = engine::LookRotation(glm::normalize(kLightDirection));
    frame.light.shadows = engine::ShadowMode::Off;
    frame.ambient = engine::RenderSettings::ambientLight;

    renderer.Render(frame);
    engine::Image big;
    std::string error;
    if (!renderer.ReadPixels(*target, big, &error)) {
        engine::Log::Error("Preview of \"{}\": {}", templatePath, error);
        return Transparent();
    }
    return Downsample(big);
}

// Flattens a picture to the dim silhouette colour, keeping its shape.
engine::Image Silhouette(engine::Image image) {
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        image.pixels[i] = uint8_t(kSilhouette.r * 255);
        image.pixels[i + 1] = uint8_t(kSilhouette.g * 255);
        image.pixels[i + 2] = uint8_t(kSilhouette.b * 255);
        image.pixels[i + 3] = uint8_t(image.pixels[i + 3] * kSilhouette.a);
    }
    return image;
}

// Pictures drawn in this run, by path: a window opened again shows them without drawing them again.
std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>& Drawn() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> drawn;
    return drawn;
}

struct PreviewLook {
    bool silhouette = false;
    float roll = 0;  // degrees about the view's axis
};

void RegisterPreview(const std::string& path, std::string templatePath, PreviewLook look) {
    engine::Resources::RegisterAsset<engine::Sprite>(path, [path, templatePath, look] {
        if (auto it = Drawn().find(path); it != Drawn().end()) return it->second;
        const std::string name = path.substr(path.find_last_of('/') + 1);
        std::shared_ptr<engine::Sprite> sprite = DrawPreview(templatePath, name, look.roll);
        if (look.silhouette) sprite->image = Silhouette(std::move(sprite->image));
        // Only real drawings are kept: a headless run's empty picture may be drawn for real by a later
        // engine.
        if (auto* system = engine::SceneRenderSystem::Current(); system && !system->renderer().IsNull())
            Drawn()[path] = sprite;
        return sprite;
    });
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawPreview(std::string_view templatePath, std::string_view name,
                                            float rollDegrees) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(name);
    engine::SceneRenderSystem* system = engine::SceneRenderSystem::Current();
    sprite->image = system && !system->renderer().IsNull()
                        ? Render(system->renderer(), templatePath, rollDegrees)
                        : Transparent();
    return sprite;
}

void ForgetDrawnPreviewsForTests() {
    Drawn().clear();
}

void RegisterPreviewPictures() {
    for (const std::string& id : HammerModelIds())
        RegisterPreview(kHammerPreviewsPath + Lower(id), kHammersPath + id, {false, kHammerRoll});
    for (const std::string& id : TreasureModelIds())
        RegisterPreview(kTreasurePreviewsPath + Lower(id), kTreasuresPath + id, {});
    std::map<std::string, std::string> families;  // family -> its first gem
    for (const std::string& id : GemModelIds()) {
        RegisterPreview(kGemPreviewsPath + Lower(id), kGemsPath + id, {});
        families.emplace(Lower(id.substr(0, id.find('_'))), id);
    }
    for (const auto& [family, gem] : families)
        RegisterPreview(kGemPreviewsPath + family + "_fill", kGemsPath + gem, {true, 0});
}

}  // namespace brittle
