/*
 * Checks the conversions between screen points, world points and rays, and the pixel area of a
 * camera, by comparing them with known geometry and with each other. No window or renderer is
 * needed: a camera description and a screen size are the whole input. Screen points are pixels
 * counted from the bottom-left, with the distance in front of the camera as z.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/render/CameraMath.h"

namespace engine {
namespace {

// Takes away the part of d along the ray and measures the rest, which is right only for a
// direction of length 1. It measures to the endless line, so points behind the origin can also
// give 0.
float DistanceToRay(const Ray& ray, const Vector3& p) {
    Vector3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST(CameraMath, RayThroughTheScreenCentreHitsWhatTheCameraLooksAt) {
    struct Case {
        Vector3 position;
        Vector3 target;
        NormalizedRect viewport;
    } cases[] = {
        {{0, 3, -5}, {0, 0, 0}, {}},
        {{4, -2, 7}, {1, 1, 1}, {}},
        {{-3, 8, 2},
         {0.5f, 0.5f, -1},
         {0.5f, 0.0f, 0.5f, 0.5f}},  // a camera drawing into the lower right quarter
    };
    const int width = 540, height = 960;
    for (const Case& c : cases) {
        CameraDesc camera;
        camera.position = c.position;
        camera.rotation = test::LookRotation(c.target - c.position);
        camera.viewport = c.viewport;
        PixelRect r = CameraPixelRect(camera, width, height);
        // The middle of the camera's own area, not of the screen: the quarter viewport covers 270
        // x 480 pixels from (270, 0), so its middle is (405, 240).
        Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Ray ray = ScreenPointToRay(camera, centre, width, height);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, c.target), 1e-3f);
        // Needed beside the distance check, which a ray pointing the opposite way would pass.
        EXPECT_GT(glm::dot(ray.direction, c.target - ray.origin), 0.0f)
            << "the ray points away from the target";
        // The origin lies on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - camera.position, ForwardOf(camera.rotation)), camera.nearClip,
                    1e-3f);
    }
}

TEST(CameraMath, CameraAxesMatchTheScreen) {
    // Identity rotation: the camera looks along +z, +x is right on screen, +y is up (pixels from the
    // bottom-left).
    CameraDesc camera;
    const int width = 200, height = 100;
    struct Case {
        Vector3 world;
        int sx, sy;  // sign of the offset from the screen centre
    } cases[] = {
        {{0, 0, 5}, 0, 0}, {{1, 0, 5}, 1, 0}, {{-1, 0, 5}, -1, 0}, {{0, 1, 5}, 0, 1}, {{0, -1, 5}, 0, -1}};
    for (const Case& c : cases) {
        Vector3 s = WorldToScreenPoint(camera, c.world, width, height);
        // Offsets under 0.001 pixel count as zero, so rounding does not turn a centred point into
        // a sideways one.
        auto sign = [](float v) { return std::abs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(s.x - width / 2.0f), c.sx) << c.world.x << "," << c.world.y;
        EXPECT_EQ(sign(s.y - height / 2.0f), c.sy) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, 5.0f, 1e-4f);
    }
}

TEST(CameraMath, RaysAndScreenPointsAreInverse) {
    CameraDesc camera = test::FrontCamera();
    camera.fieldOfView = 38.0f;
    const int width = 540, height = 960;
    // Two opposite corners, a point between pixels and one near the bottom edge.
    for (Vector2 p : {Vector2(0, 0), Vector2(540, 960), Vector2(100.5f, 700.25f), Vector2(270, 10)}) {
        Ray ray = ScreenPointToRay(camera, p, width, height);
        // The distance along the ray must not matter: its points all fall on the same pixel.
        for (float distance : {1.0f, 7.5f, 30.0f}) {
            Vector3 s = WorldToScreenPoint(camera, ray.GetPoint(distance), width, height);
            EXPECT_NEAR(s.x, p.x, 1e-2f);
            EXPECT_NEAR(s.y, p.y, 1e-2f);
        }
    }
}

TEST(CameraMath, ViewportRectRoundsAndStaysInside) {
    CameraDesc camera;
    camera.viewport = {0.25f, 0.5f, 0.5f, 0.75f};  // runs past the top: clipped
    // On x, 25.25 becomes 25 and a width of 50.5 becomes 51. On y, 150 rows from row 100 would end
    // at 250, so 100 are left.
    EXPECT_EQ(CameraPixelRect(camera, 101, 200), (PixelRect{25, 100, 51, 100}));
    camera.viewport = {0.5f, 0.5f, 0.0f, 0.0f};
    // An empty viewport still gets one pixel, so the size is never zero here.
    EXPECT_EQ(CameraPixelRect(camera, 100, 100), (PixelRect{50, 50, 1, 1}));
}

}  // namespace
}  // namespace engine
