// The level screen as the game builds it: the stage and its turning view, the layout on every phone shape,
// the screen buttons' handlers, and the hammer and treasure holders in play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/layouts/Stage.h"
#include "content/models/ObjectModel.h"
#include "game/level/Bomb.h"
#include "game/level/CameraAdjuster.h"
#include "game/level/HammerModel.h"
#include "game/ui/CanvasAdjuster.h"
#include "game/ui/SafeArea.h"
#include "platform/device/Device.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector3;
using engine::ui::RectTransform;

// Screen pixels from the bottom-left (the level's canvas is an overlay).
engine::Rect WorldRect(const RectTransform& rect) {
    // Corners 0 and 2 are the two ends of a diagonal, so the result describes only a rectangle
    // that is not turned.
    const auto corners = rect.GetWorldCorners();
    return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

class LevelSceneTest : public test::LevelPlayTest {
protected:
    // Returns the first button of that name, or an empty Ref when there is none.
    Ref<engine::ui::Button> ButtonNamed(const std::string& name) const {
        for (auto& button : engine::FindObjectsOfType<engine::ui::Button>(true))
            if (button->gameObject().name == name) return button;
        return {};
    }
};

// Goes in through the first scene instead of PlayLevel, then follows the turning view for seven
// seconds of game time.
TEST_F(LevelSceneTest, TheViewTurnsAboutTheObjectOverAGroundThatStandsStill) {
    ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
    ASSERT_GT(FramesUntil([] { return Level::instance && !ScenesManager::isFadeShown(); }), 0);
    // This test does not call PlayLevel, so it sets the fixture's level itself once the level
    // exists and the fade is gone.
    level = Level::instance;
    const Ref<LevelCamera> turning = engine::FindObjectOfType<LevelCamera>();
    ASSERT_TRUE(turning);
    EXPECT_TRUE(
        level->levelCamera->transform().IsChildOf(engine::Ref<engine::Transform>(turning->transform())));
    EXPECT_EQ(level->groundCamera->backgroundColor, Profile::currentLevel->info.backColor);
    // The level camera clears depth only: the colours the ground camera has drawn stay, and the
    // object is drawn over them.
    EXPECT_EQ(level->levelCamera->clearFlags, engine::ClearFlags::DepthOnly);
    EXPECT_EQ(level->ground->layer(), engine::LayerMask::NameToLayer(kGroundLayer));
    // A mask has one bit for each layer: layer 8 would give 1 << 8, or 256. The level camera must
    // have the same bit clear, so that the ground is not drawn again by the camera that turns.
    EXPECT_EQ(level->groundCamera->cullingMask, 1u << level->ground->layer())
        << "the ground camera draws the ground only";
    EXPECT_EQ(level->levelCamera->cullingMask & (1u << level->ground->layer()), 0u);

    const float before = turning->angle();
    const Vector3 groundView = level->groundCamera->transform().position();
    // A frame of the fixture is 1/64 s, so 64 frames are one second. The difference below holds
    // only if the angle does not wrap within that second.
    Frame(64);
    EXPECT_NEAR(turning->angle() - before, 60, 1e-3) << "60 degrees in a second of game time";
    EXPECT_EQ(level->groundCamera->transform().position(), groundView);
    // Six more seconds make 420 degrees in all, more than a full turn, so the angle must have
    // wrapped whatever it started from.
    Frame(64 * 6);
    EXPECT_GE(turning->angle(), 0);
    EXPECT_LT(turning->angle(), 360) << "the angle wraps round";
    // Taking the starting height off leaves the horizontal distance from the axis; a camera that
    // had risen or sunk would make the length too large as well.
    EXPECT_NEAR(glm::length(level->levelCamera->transform().position() - Vector3(0, kCameraPosition.y, 0)),
                glm::length(Vector3(kCameraPosition.x, 0, kCameraPosition.z)), 1e-4)
        << "the level camera circles the vertical axis";
}

// The level is won first, because the left panel with these buttons is expected to be showing
// after the result.
TEST_F(LevelSceneTest, TheScreenButtonsSwitchShadowsAndGroundAndAMissingWindowIsNamedOnce) {
    PlayLevel(LevelKind::Regular);
    BreakNow(Unbroken());
    Frame(2);
    ASSERT_TRUE(level->leftPanel->activeInHierarchy());
    // Each mode differs from the one before it, so a button that did nothing would leave the wrong
    // mode behind.
    for (auto [button, mode] : {std::pair{"HardShadowsButton", engine::ShadowMode::Hard},
                                std::pair{"NoShadowsButton", engine::ShadowMode::Off},
                                std::pair{"SoftShadowsButton", engine::ShadowMode::Soft}}) {
        ButtonNamed(button)->Press();
        EXPECT_EQ(level->levelLight->shadows, mode) << button;
    }
    // Hidden, the ground keeps its floor: the pieces thrown now land on it and lie there when it shows.
    const Ref<engine::MeshRenderer> disc = level->ground->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(disc);
    ButtonNamed("GroundButton")->Press();
    EXPECT_FALSE(level->groundShown());
    EXPECT_FALSE(disc->enabled()) << "its picture is hidden";
    EXPECT_TRUE(level->ground->activeInHierarchy());
    const Ref<engine::Collider> floor = level->ground->GetComponentInChildren<engine::Collider>();
    ASSERT_TRUE(floor);
    object->Explode();
    // Four seconds give the thrown pieces time to come down on the floor that is not drawn.
    Frame(64 * 4);
    EXPECT_TRUE(floor->inWorld()) << "the floor stays";
    for (const auto& part : object->parts)
        EXPECT_GT(part->transform().position().y, -0.05f) << part->gameObject().name << " fell through";
    ButtonNamed("GroundButton")->Press();
    EXPECT_TRUE(level->groundShown()) << "twice: as it was";
    EXPECT_TRUE(disc->enabled());

    for (const char* button : {"HammersButton", "TreasuresButton", "GemsButton"}) {
        // Cuts the six letters of "Button" and adds "Window": "GemsButton" becomes "GemsWindow".
        const std::string window = std::string(button).substr(0, std::string(button).size() - 6) + "Window";
        // Either outcome is accepted as long as it is consistent: a template that exists opens
        // exactly one window for two presses, and one that is absent gives exactly one error and
        // no window.
        if (WindowsManager::HasWindowTemplate(window)) {
            ButtonNamed(button)->Press();
            ButtonNamed(button)->Press();
            EXPECT_TRUE(WindowsManager::IsWindowOpened(window)) << "after the result, too";
            EXPECT_EQ(WindowsManager::openedWindowsCount(), 1) << "one window, moved on top";
            // The next button's check counts all opened windows, so this one must be gone before
            // the loop goes on.
            WindowsManager::HideAllWindows(true);
            continue;
        }
        int errors = 0;
        // The lambda's own level parameter is the log level and hides the fixture's level. Each
        // message at Error or above adds one.
        engine::Log::SetCapture(
            [&](engine::LogLevel level, std::string_view) { errors += level >= engine::LogLevel::Error; });
        ButtonNamed(button)->Press();
        ButtonNamed(button)->Press();
        // The capture refers to the local errors, so it has to be taken off before that variable
        // goes out of scope.
        engine::Log::SetCapture({});
        EXPECT_EQ(errors, 1) << button << ": the missing template is named once";
        EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    }
}

// The object's template goes with its level (its meshes and their GPU copies with it); the level shown again
// copies a template built anew from the same model, with every piece and no hull built again.
TEST_F(LevelSceneTest, ALevelLetsGoOfItsObjectsTemplateAndTheNextBuildsItAgainWithoutHulls) {
    PlayLevel(LevelKind::Regular);
    const engine::Ref<engine::GameObject> first =
        engine::Resources::Load("Objects/" + Profile::currentLevel->info.objectId);
    ASSERT_TRUE(first);
    // Both numbers are copied before the reload, since object stands for the new level's object
    // afterwards.
    const size_t parts = object->parts.size();
    const uint64_t hulls = engine::PhysicsWorld::HullBuilds();
    Reload();
    // The Ref does not keep the template alive: it turns false when the object it refers to is
    // destroyed.
    EXPECT_FALSE(first) << "the first template went with its level";
    EXPECT_EQ(object->parts.size(), parts);
    EXPECT_EQ(Broken(), 0);
    // The counter belongs to the physics world as a whole, so an unchanged value means that
    // nothing in the reload built a hull.
    EXPECT_EQ(engine::PhysicsWorld::HullBuilds(), hulls);
}

// Follows one hammer through rest, two strikes in quick succession and the win, where it draws
// back while the find rises.
TEST_F(LevelSceneTest, TheHammerStrikesAtTheTapAndSpringsBackAndTheTreasureSitsInTheObject) {
    PlayLevel(LevelKind::Regular);
    const Ref<Hammer> hammer = level->hammer;
    ASSERT_TRUE(hammer->model) << "the level's hammer";
    EXPECT_TRUE(hammer->model->transform().IsChildOf(hammer->pivot));
    EXPECT_NEAR(hammer->pivot->localPosition().z, hammer->GetPivotDistance(), 1e-5) << "at rest";
    ASSERT_TRUE(level->treasure->model);
    EXPECT_NEAR(glm::length(level->treasure->transform().position() - object->treasurePoint->position()), 0,
                1e-5);

    ASSERT_TRUE(TapSomePart());
    // A copy of the handle, kept so that the first return can still be asked about after the
    // second tap has replaced pivotTween.
    const engine::Tween first = hammer->pivotTween;
    EXPECT_TRUE(first);
    const Vector3 struck = hammer->pivot->position();
    // Four frames are 0.0625 s, well inside the 0.3 s return, so the pivot is caught while it
    // moves.
    Frame(4);
    EXPECT_GT(glm::length(hammer->pivot->position() - struck), 0) << "on its way back";
    ASSERT_TRUE(TapSomePart());
    EXPECT_FALSE(first) << "a second tap within 0.3 s kills the first return";
    // Half a second outlasts the second return: the tween has ended and the pivot is back at its
    // resting distance.
    Frame(32);
    EXPECT_FALSE(hammer->pivotTween);
    EXPECT_NEAR(hammer->pivot->localPosition().z, hammer->GetPivotDistance(), 1e-4);

    BreakNow(Unbroken());
    Frame();
    ASSERT_TRUE(level->completed);
    // The win sets larger distances, and GetPivotDistance then gives a place farther back for the
    // pivot to move to.
    EXPECT_FLOAT_EQ(hammer->xDistance, 2);
    EXPECT_FLOAT_EQ(hammer->yDistance, 2.8f);
    Frame(96);
    EXPECT_NEAR(hammer->pivot->localPosition().z, hammer->GetPivotDistance(), 1e-4)
        << "drawn back after 1.5 s";
    // The distance is negative because the pivot lies behind its holder, along the holder's
    // negative z.
    EXPECT_LE(hammer->GetPivotDistance(), -2);
    EXPECT_NEAR(level->treasure->transform().position().y, Treasure::kWinHeight, 1e-4) << "the find rose";
    EXPECT_NEAR(level->treasure->transform().eulerAngles().x, 15, 1e-2) << "and tilted";
}

// The hammer at rest, on every object of the catalogue: beside the object (sideways clear of its widest
// outline as seen from the camera, and no nearer the camera than the object's axis), at the start and after
// strikes; after the win it is out of the picture.
TEST_F(LevelSceneTest, TheHammerRestsBesideTheObjectNeverBetweenItAndTheCamera) {
    PlayLevel(LevelKind::Regular);
    const Ref<Hammer> hammer = level->hammer;
    const Ref<engine::Camera> camera = level->levelCamera;
    // The largest distance from the vertical axis of any piece's corner within 15 cm of the hammer's
    // height, of any object of the catalogue: the view turns, the hammer turns with it.
    const float height = hammer->pivot->position().y;
    float widest = 0;
    for (const std::string& id : ObjectModelIds()) {
        const ObjectModel& model = GetObjectModel(id);
        for (const auto& piece : model.pieces)
            for (const Vector3& v : piece.mesh.positions) {
                const Vector3 p = piece.position + v;
                // Leaving y out gives a radius about the vertical axis: a corner at x 0.3 and z
                // 0.4 is 0.5 from it however the view is turned.
                const float r = std::hypot(p.x, p.z);
                if (std::abs(p.y - height) < 0.15f) widest = std::max(widest, r);
            }
    }
    // Measures the hammer in the camera's own horizontal directions, taken anew at each call, so
    // the check does not depend on how far the view has turned.
    auto beside = [&](const char* when) {
        SCOPED_TRACE(when);
        const Vector3 eye = camera->transform().position();
        const Vector3 ahead = glm::normalize(Vector3(-eye.x, 0, -eye.z));  // towards the axis
        // Up crossed with the view direction gives the right-hand side here: looking along +z, the
        // result is +x.
        const Vector3 right = glm::cross(Vector3(0, 1, 0), ahead);
        const Vector3 at = hammer->pivot->position();
        const Vector3 fromAxis(at.x, 0, at.z);
        // A negative value lies on the camera's side of the axis; 5 cm of that is allowed.
        EXPECT_GE(glm::dot(fromAxis, ahead), -0.05f) << "in front of the object";
        // The size alone is compared, with 2 cm to spare; which side the hammer is on is settled
        // by the screen position below.
        EXPECT_GE(std::abs(glm::dot(fromAxis, right)), widest + 0.02f) << "over the object's outline";
        EXPECT_GT(camera->WorldToScreenPoint(at).x, 0.5f * float(camera->pixelWidth())) << "on the right";
    };
    Frame(3);
    beside("at the start");
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(TapSomePart());
        // 24 frames are 0.375 s, longer than the 0.3 s return, so the hammer is measured at rest
        // again.
        Frame(24);
        beside("after a strike");
    }
    BreakNow(Unbroken());
    // 120 frames are 1.875 s, past the 1.5 s that the hammer takes to draw back after the win.
    Frame(120);
    ASSERT_TRUE(level->completed);
    const Vector3 screen = camera->WorldToScreenPoint(hammer->pivot->position());
    // Out means at least a tenth of the picture beyond its right or top edge, or behind the
    // camera, where the projected x and y say nothing.
    EXPECT_TRUE(screen.x > 1.1f * float(camera->pixelWidth()) ||
                screen.y > 1.1f * float(camera->pixelHeight()) || screen.z < 0)
        << "out of the picture after the win: " << screen.x << ", " << screen.y;
}

// While the win panel shows, the view goes on circling and the find turns with it: it faces the camera
// (tilted 15 degrees towards it) all round, never edge-on.
TEST_F(LevelSceneTest, TheWonFindFacesTheCameraAsTheViewCircles) {
    PlayLevel(LevelKind::Regular);
    // The test needs a view that circles, so it switches the turning on itself.
    engine::FindObjectOfType<LevelCamera>()->SetEnabled(true);
    BreakNow(Unbroken());
    Frame();
    ASSERT_EQ(Result(), "won");
    const Ref<engine::Transform> find(level->treasure->transform());
    Frame(64);  // the turn to the camera takes a second
    // Twelve steps of 30 degrees sample the whole circle, from 0 to 330 degrees after the first
    // look.
    for (int step = 0; step < 12; ++step) {
        const Vector3 look = level->levelCamera->transform().forward();
        const Vector3 face = find->forward();  // the find faces -z: the camera looks along its +z
        // Height is left out of both directions, so the tilt does not count as turning away. The
        // clamp is needed because rounding can bring the product of two unit vectors just above 1,
        // where acos gives no number.
        const float apart = glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(Vector3(look.x, 0, look.z)), glm::normalize(Vector3(face.x, 0, face.z))),
            -1.f, 1.f)));
        EXPECT_LT(apart, 1.0f) << "at " << step * 30 << " degrees more of the view's turn";
        EXPECT_NEAR(find->eulerAngles().x, Treasure::kWinTilt, 0.05f);
        Frame(32);  // the view turns 30 degrees
    }
    EXPECT_TRUE(level->winPanel->activeInHierarchy());
}

// A broken piece nearer the camera than its near distance plus the object's radius is not drawn while it
// is there; farther off it shows again.
TEST_F(LevelSceneTest, APieceNearTheCameraIsNotDrawnWhileItIsThere) {
    PlayLevel(LevelKind::Regular);
    // With a radius above 0.3 the distance of 0.1 in the list below is sure to be on the hidden
    // side of the limit.
    ASSERT_GT(object->radius, 0.3f);
    const Ref<BreakablePart> piece = object->parts.front();
    BreakNow({piece});
    piece->rigidbody->SetIsKinematic(true);  // held where the test puts it
    const Ref<engine::MeshRenderer> renderer = piece->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    const engine::Transform& eye = level->levelCamera->transform();
    const float nearest = level->levelCamera->nearClipPlane + object->radius;
    const Ref<BreakablePart> other = object->parts.back();
    // The distances go to and fro across the limit, so the piece must be hidden, shown and hidden
    // again, not just switched once.
    for (float distance : {nearest - 0.05f, nearest + 0.05f, 0.1f, 1.2f}) {
        SCOPED_TRACE(distance);
        piece->transform().SetPosition(eye.position() + eye.forward() * distance);
        // One frame lets the game see the new place before the renderer is asked.
        Frame();
        EXPECT_EQ(renderer->enabled(), distance >= nearest);
    }
    // This piece was neither broken nor moved, so hiding must be decided for each piece by itself.
    EXPECT_TRUE(other->GetComponent<engine::MeshRenderer>()->enabled()) << "the rest is drawn";
}

// The gem is there from the start at scale 0, in the bomb's place, and grows only once the level
// is won.
TEST_F(LevelSceneTest, ABombLevelsGemWaitsUnseenAndGrowsAtTheWin) {
    PlayLevel(LevelKind::Bomb);
    const Ref<TreasureModel> gem = level->treasure->model;
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->transform().localScale(), Vector3(0));
    EXPECT_NEAR(glm::length(level->treasure->transform().position() - object->bombPoint->position()), 0,
                1e-5);
    // The bomb goes off before the remaining pieces are broken, and the result must still be a
    // win.
    level->treasure->bomb->Explode();
    BreakNow(Unbroken());
    Frame();
    ASSERT_EQ(Result(), "won");
    Frame(13);  // 0.203 s
    EXPECT_GT(gem->transform().localScale().x, 0.5f);
    EXPECT_LT(gem->transform().localScale().x, 1);
    // 26 frames since the check of the result make 0.406 s, just over the 0.4 s of growth. The
    // scale has to end on exactly 1, as the comparison has no tolerance.
    Frame(13);
    EXPECT_EQ(gem->transform().localScale(), Vector3(1)) << "full size after 0.4 s";
}

// A yaw in the back half is first turned by 180 degrees, then held to 45 either side of 0: 200
// becomes 20, while 100 becomes -80, is held at -45 and reads 315.
TEST(HammerTest, TheYawIsFoldedOntoTheFrontHalfAndHeldWithin45Degrees) {
    struct Case {
        float yaw, folded;
    };
    // The edges matter most: 90 stays in front and is held at 45, and 270 counts as the back half,
    // so it becomes 90 and then 45, not 315.
    const Case cases[] = {{0, 0},     {30, 30},   {45, 45},   {60, 45},       {90, 45},
                          {100, 315}, {180, 0},   {200, 20},  {270, 90 - 45}, {280, 315},
                          {300, 315}, {315, 315}, {330, 330}, {359, 359}};
    // 360 is the same turn as 0.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(std::fmod(Hammer::FoldYaw(c.yaw), 360.f), c.folded) << "yaw " << c.yaw;
}

// Builds only a holder, its hammer and a pivot, without a level, and compares the angles after
// each strike with ones worked out by hand.
TEST(HammerTest, AStrikeTiltsTheHolderTowardsThePointAndThePivotLiesOnIt) {
    engine::Engine engine;
    auto holder = engine::GameObject::Create("Hammer");
    holder->transform().SetPosition(Vector3(0, 0.45f, 0));
    auto hammer = holder->AddComponent<Hammer>();
    auto pivot = engine::GameObject::Create("Pivot", engine::Ref<engine::Transform>(holder->transform()));
    // Nothing else sets the pivot in this bare setup, and it must be there before the first Hit.
    hammer->pivot = engine::Ref<engine::Transform>(pivot->transform());
    struct Case {
        Vector3 point;
        float yaw;    // the holder's after the strike
        float pitch;  // signed
    };
    // The holder is at height 0.45, so a point at 0.2 is 0.25 lower and 0.3 away: about 39.8
    // degrees, negative for below. The point at 0.6 is 0.15 higher, about 26.6 degrees. The factor
    // turns radians into degrees.
    const float below = -std::atan2(0.25f, 0.3f) * 57.29578f;
    const float above = std::atan2(0.15f, 0.3f) * 57.29578f;
    const Case cases[] = {
        {{0, 0.2f, -0.3f}, 0, below},     // in front, below: the holder looks away, tilted up
        {{0, 0.6f, -0.3f}, 0, above},     // in front, above
        {{0, 0.45f, 0.3f}, 0, 0},         // straight behind: folded onto the front
        {{-0.3f, 0.45f, -0.01f}, 45, 0},  // to the side (88 degrees): held at 45
        {{0.3f, 0.45f, -0.01f}, 315, 0},  // the other side
    };
    // All strikes use the same hammer, so each starts from the pose the one before left, and the
    // result must not depend on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        hammer->Hit(c.point);
        const Vector3 angles = holder->transform().localEulerAngles();
        EXPECT_NEAR(std::fmod(angles.y + 360.f, 360.f), c.yaw, 1e-3);
        // Euler angles may read as 0 to 360; this brings them back to signed ones, so 320.2
        // becomes -39.8.
        const float pitch = angles.x > 180 ? angles.x - 360 : angles.x;
        EXPECT_NEAR(pitch, c.pitch, 1e-3);
        EXPECT_NEAR(glm::length(pivot->transform().position() - c.point), 0, 1e-5)
            << "the pivot on the point";
        const float pivotPitch = pivot->transform().localEulerAngles().x;
        // For a point below, the pivot is turned by the opposite angle, which cancels the holder's
        // tilt and leaves the pivot level. For a point above or at the same height it is not
        // turned.
        EXPECT_NEAR(pivotPitch > 180 ? pivotPitch - 360 : pivotPitch, c.pitch < 0 ? -c.pitch : 0, 1e-3);
        EXPECT_TRUE(hammer->pivotTween);
    }
    // The last strike was at the holder's own height, so the pitch is 0, the sine term vanishes
    // and the distance is -0.5.
    EXPECT_NEAR(hammer->GetPivotDistance(), -(0.5f + 0.2f * std::abs(std::sin(0.0f))), 1e-5);
}

// Checks the formula by itself first, then the two adjusters in a running engine, once as a
// computer and once as a phone.
TEST(CameraAdjusterTest, TheFieldOfViewFitsTheScreenAndFollowsAResizedWindowOnlyOnAComputer) {
    struct Case {
        int width, height;
        float fov;
    };
    // Screens at least as wide as 9 : 16 keep 60 degrees. On a narrower one the horizontal view is
    // held at 36 degrees, so the vertical one grows: tan 18 over 0.4615 is 0.704, which gives
    // about 70.3 degrees.
    const Case cases[] = {
        {1080, 1920, 60},  // 9 : 16
        {1536, 2048, 60},  // a tablet
        {1080, 2340,
         2 * std::atan(std::tan(18 * 0.0174532925f) / (1080.f / 2340.f)) / 0.0174532925f},  // 9 : 19.5
        {2000, 1000, 60},                                                                   // a wide window
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CameraAdjuster::VerticalFieldOfView(float(c.width) / float(c.height), 36, 60), c.fov,
                    1e-3)
            << c.width << "x" << c.height;
    // Just below 9 : 16 the other branch applies: tan 18 over 0.5625 gives about 60.02 degrees,
    // close enough that the two branches meet.
    EXPECT_NEAR(CameraAdjuster::VerticalFieldOfView(0.5625f - 1e-6f, 36, 60), 60, 0.05f)
        << "no jump at 9 : 16";

    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "computer");
        engine::Device::SetTypeForTesting(phone ? engine::DeviceType::Phone : engine::DeviceType::Computer);
        engine::Screen::PretendSize(1080, 1920);
        // A new engine for each device type, so the second round starts with adjusters that have
        // not run yet.
        engine::Engine engine;
        auto go = engine::GameObject::Create("Camera");
        auto camera = go->AddComponent<engine::Camera>();
        auto adjuster = go->AddComponent<CameraAdjuster>();
        adjuster->camera = camera;
        auto canvasObject = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<engine::ui::Canvas>();
        auto scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
        canvasObject->AddComponent<CanvasAdjuster>();
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
        // Only the computer follows this change: the camera widens to about 70.3 degrees and the
        // scaler goes from matching the height (1) to matching the width (0). The phone keeps what
        // it chose in its first frame.
        engine::Screen::PretendSize(1080, 2340);  // the window made taller
        engine.RunFrames(1);
        EXPECT_NEAR(camera->fieldOfView, phone ? 60 : cases[2].fov, 1e-3);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, phone ? 1 : 0) << "the whole width kept on a tall window";
        engine::Screen::Reset();
    }
    // The device type and the screen size outlive the engine, so both are put back for the tests
    // that follow.
    engine::Device::ResetType();
}

// ---- the layout on every phone shape

struct Shape {
    int width, height;
    // In screen pixels from the bottom-left: the rect (0, 40, 1080, 1840) on a screen 1920 high
    // leaves 40 pixels free at each end.
    engine::Rect safeArea;
};

class LevelLayoutTest : public test::LevelPlayTest, public testing::WithParamInterface<Shape> {};

// The panels are measured after a win, when the side panels and the result have to share the
// screen.
TEST_P(LevelLayoutTest, EverythingLiesInsideTheSafeAreaAndTheSidePanelsClearTheResultPanels) {
    const Shape& shape = GetParam();
    // The size and safe area are set before the level is built, so that it is laid out for this
    // shape from its first frame.
    engine::Screen::PretendSize(shape.width, shape.height);
    engine::Screen::PretendSafeArea(shape.safeArea);
    PlayLevel(LevelKind::Regular);
    BreakNow(Unbroken());
    Frame(2);
    ASSERT_EQ(Result(), "won");
    // Brings the layout up to date now, as the corners read below would otherwise be those of the
    // last pass.
    engine::ui::Canvas::ForceUpdateCanvases();

    const Ref<SafeArea> safe = engine::FindObjectOfType<SafeArea>();
    ASSERT_TRUE(safe);
    const engine::Rect area = SafeArea::GetSafeArea();
    const engine::Rect fitted = WorldRect(*engine::ui::RectTransformOf(safe->gameObject()));
    EXPECT_NEAR(fitted.x, area.x, 0.01f);
    EXPECT_NEAR(fitted.yMax(), area.yMax(), 0.01f);
    int checked = 0;
    for (const auto& rect : safe->GetComponentsInChildren<RectTransform>()) {
        // The safe area's own rect was compared above; only what lies within it is checked here.
        if (&rect->gameObject() == &safe->gameObject()) continue;
        const engine::Rect r = WorldRect(*rect);
        // Half a pixel is allowed on each side for rounding in the scaled layout.
        EXPECT_TRUE(r.xMin() >= area.xMin() - 0.5f && r.yMin() >= area.yMin() - 0.5f &&
                    r.xMax() <= area.xMax() + 0.5f && r.yMax() <= area.yMax() + 0.5f)
            << rect->gameObject().name << " (" << r.x << "," << r.y << " " << r.width << "x" << r.height
            << ")";
        ++checked;
    }
    // Without this the loop would also pass on a nearly empty screen.
    EXPECT_GT(checked, 20);

    // The comparisons are strict, so rects that only share an edge do not overlap: 0 to 100 and
    // 100 to 200 are clear of each other.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    std::vector<engine::Rect> result;
    // The lose panel is measured as well, although this level was won: the side panels have to
    // clear either result.
    for (const auto& panel : {level->winPanel, level->losePanel})
        for (const auto& rect : panel->GetComponentsInChildren<RectTransform>(true))
            result.push_back(WorldRect(*rect));
    const Ref<engine::Transform> indicator = level->progressIndicatorContainer;
    for (const auto& side : {level->leftPanel, level->rightPanel}) {
        const engine::Rect s = WorldRect(*engine::ui::RectTransformOf(*side));
        for (const engine::Rect& r : result)
            EXPECT_FALSE(overlaps(s, r)) << side->name << " and a result panel";
        EXPECT_FALSE(overlaps(s, WorldRect(*indicator.As<RectTransform>())))
            << side->name << " and the indicator";
    }
    EXPECT_FALSE(overlaps(WorldRect(*engine::ui::RectTransformOf(*level->leftPanel)),
                          WorldRect(*engine::ui::RectTransformOf(*level->rightPanel))));
}

// A tall screen with 90 pixels cut off at the top, a 3 : 4 tablet with no cut, and 9 : 16 with 40
// pixels cut at both ends.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, LevelLayoutTest,
                         testing::Values(Shape{1080, 2340, engine::Rect(0, 0, 1080, 2250)},
                                         Shape{1536, 2048, engine::Rect(0, 0, 1536, 2048)},
                                         Shape{1080, 1920, engine::Rect(0, 40, 1080, 1840)}));

}  // namespace
}  // namespace brittle
