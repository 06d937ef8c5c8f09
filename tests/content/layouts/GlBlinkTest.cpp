// The Chain level's blinking piece stands out on every object, measured in the picture the real GL renderer
// draws offscreen: at the height of its blink (the end of the swing that differs most from the object) the
// piece's luminance and that of the object around it are at least 3:1 apart (the contrast ratio of
// relative luminances, (lighter + 0.05) / (darker + 0.05)).
//
// Each object in the viewer, in the colours of its Chain level (its first level when it has none), turned
// so that the chain piece faces the camera. The piece's pixels are those that change when it is not drawn;
// its neighbours, the object's pixels (inside another piece's outline) within a few pixels of it.
// BRITTLE_TEST_SHOTS=DIR writes each measured picture there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GlTestWindow.h"
#include "content/models/ObjectModel.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/TapTarget.h"
#include "game/profile/Profile.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"
#include "platform/window/Window.h"
#include "tests/content/layouts/ViewerFixture.h"

namespace brittle {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 270, kHeight = 480;
constexpr int kRing = 5;  // pixels around the piece that count as its neighbours
constexpr double kContrast = 3.0;

double Linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color32 c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool Inside(const std::vector<Vector2>& outline, Vector2 p) {
    return !outline.empty() && DistanceToOutline(outline, p) == 0.0f;
}

class GlBlinkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sWindow = CreateTestWindow(kWidth, kHeight, &sError); }
    static void TearDownTestSuite() { sWindow.reset(); }
    void SetUp() override {
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        engine::Screen::Reset();
        engine::Screen::SetWindowSize(sWindow->DrawableWidth(), sWindow->DrawableHeight());
    }
    void TearDown() override { engine::Screen::Reset(); }

    static inline std::unique_ptr<engine::Window> sWindow;
    static inline std::string sError;
};

TEST_F(GlBlinkTest, TheBlinkingPieceStandsOutThreeToOneOnEveryObject) {
    const char* shots = std::getenv("BRITTLE_TEST_SHOTS");
    for (const std::string& id : ObjectModelIds()) {
        SCOPED_TRACE(id);
        engine::Engine engine;
        std::string error;
        engine::SceneRenderSystem* render = InstallGlRenderer(engine, &error);
        ASSERT_TRUE(render) << error;
        test::ViewerScene scene;
        ASSERT_TRUE(scene.Open(engine, id));
        for (const auto& level : Profile::levels)
            if (level->info.objectId == id && level->info.kind == LevelKind::Chain) {
                Profile::currentLevel = level.get();
                break;
            }
        auto draw = [&](double seconds) {
            engine.RunFrame(seconds);
            engine::Image image;
            EXPECT_TRUE(render->renderer().ReadPixels(image, &error)) << error;
            return image;
        };
        draw(engine::Engine::kDefaultFrameTime);
        const engine::Ref<BreakableObject> object = scene.viewer->breakableObject();
        ASSERT_TRUE(object);
        ASSERT_FALSE(object->chainParts.empty());
        const engine::Camera& camera = *scene.viewer->camera;
        const Vector3 eye = camera.transform().position();
        engine::Transform& root = object->transform();

        for (size_t k = 0; k < object->chainParts.size(); ++k) {
            object->SwitchToNextChainPart();
            const engine::Ref<BreakablePart> piece = object->chainPart;
            ASSERT_TRUE(piece);
            SCOPED_TRACE("chain piece " + std::to_string(k) + ": " + piece->gameObject().name);
            auto renderer = piece->GetComponent<engine::MeshRenderer>();
            // Turned so that the piece faces the camera, as the turning view brings it round.
            float bestTurn = 0, bestFacing = -2;
            for (int turn = 0; turn < 360; turn += 10) {
                root.SetLocalEulerAngles(Vector3(0, float(turn), 0));
                const Vector3 c = renderer->bounds().Center() - root.position();
                const Vector3 e = eye - root.position();
                const float facing =
                    glm::dot(glm::normalize(Vector3(c.x, 0, c.z)), glm::normalize(Vector3(e.x, 0, e.z)));
                if (facing > bestFacing) bestFacing = facing, bestTurn = float(turn);
            }
            root.SetLocalEulerAngles(Vector3(0, bestTurn, 0));

            // The two ends of the swing (a frame as long as a half blink lands on each), and the picture
            // without the piece.
            engine::Image ends[2];
            for (int end = 0; end < 2; ++end) {
                const float want = end == 0 ? 1.0f : 0.0f;
                for (int i = 0; i < 4 && std::fabs(piece->blinkFactor() - want) > 1e-4f; ++i) draw(0.05);
                for (int i = 0; i < 4; ++i) {
                    ends[end] = draw(BreakablePart::kBlinkSeconds);
                    if (std::fabs(piece->blinkFactor() - want) < 1e-4f) break;
                }
                ASSERT_NEAR(piece->blinkFactor(), want, 1e-4f);
            }
            renderer->SetEnabled(false);
            const engine::Image without = draw(0.001);
            renderer->SetEnabled(true);

            // Outlines in this picture: the piece's, and the others'.
            const engine::CameraView view = camera.View();
            std::vector<std::vector<Vector2>> others;
            for (const auto& part : object->parts)
                if (part != piece) others.push_back(ScreenOutline(view, part->gameObject()));
            const auto own = ScreenOutline(view, piece->gameObject());
            auto onObject = [&](Vector2 p) {
                for (const auto& o : others)
                    if (Inside(o, p)) return true;
                return false;
            };
            auto differs = [](engine::Color32 a, engine::Color32 b) {
                return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            };
            // The piece: inside its outline and changed by its absence at either end.
            std::vector<uint8_t> mask(size_t(kWidth) * kHeight, 0);
            int pieceCount = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const Vector2 p(float(x) + 0.5f, float(kHeight - 1 - y) + 0.5f);
                    if (!Inside(own, p)) continue;
                    if (differs(ends[0].At(x, y), without.At(x, y)) ||
                        differs(ends[1].At(x, y), without.At(x, y)))
                        mask[size_t(y) * kWidth + x] = 1, ++pieceCount;
                }
            ASSERT_GT(pieceCount, 20) << "the piece shows";

            // The neighbours: object pixels within kRing of the piece (searched around the piece only).
            int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (mask[size_t(y) * kWidth + x])
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                        y1 = std::max(y1, y);
            std::vector<std::pair<int, int>> ring;
            for (int y = std::max(0, y0 - kRing); y <= std::min(kHeight - 1, y1 + kRing); ++y)
                for (int x = std::max(0, x0 - kRing); x <= std::min(kWidth - 1, x1 + kRing); ++x) {
                    if (mask[size_t(y) * kWidth + x]) continue;
                    bool near = false;
                    for (int dy = -kRing; dy <= kRing && !near; ++dy)
                        for (int dx = -kRing; dx <= kRing && !near; ++dx) {
                            const int u = x + dx, v = y + dy;
                            near =
                                u >= 0 && v >= 0 && u < kWidth && v < kHeight && mask[size_t(v) * kWidth + u];
                        }
                    if (near && onObject(Vector2(float(x) + 0.5f, float(kHeight - 1 - y) + 0.5f)))
                        ring.emplace_back(x, y);
                }
            ASSERT_GT(ring.size(), 10u) << "the piece has neighbours";

            double best = 0;
            for (int end = 0; end < 2; ++end) {
                double pieceSum = 0, ringSum = 0;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (mask[size_t(y) * kWidth + x]) pieceSum += Luminance(ends[end].At(x, y));
                for (auto [x, y] : ring) ringSum += Luminance(ends[end].At(x, y));
                const double piece = pieceSum / pieceCount, neighbours = ringSum / double(ring.size());
                const double contrast = Contrast(piece, neighbours);
                best = std::max(best, contrast);
                if (shots) {
                    std::string ignored;
                    engine::WritePng(std::string(shots) + "/blink-" + id + "-" + std::to_string(k) +
                                         (end == 0 ? "-violet" : "-white") + ".png",
                                     ends[end], &ignored);
                }
                std::printf("%s chain %zu %s: piece %.3f, neighbours %.3f, contrast %.2f\n", id.c_str(), k,
                            end == 0 ? "violet" : "white", piece, neighbours, contrast);
            }
            EXPECT_GE(best, kContrast);
        }
    }
}

}  // namespace
}  // namespace brittle
