// The content authors' viewer, headless: what it shows, what taps and keys do to the object, and the line
// it prints.

#include <gtest/gtest.h>

#include "game/core/MyUtils.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/HitArea.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/screen/Screen.h"
#include "tests/content/layouts/ViewerFixture.h"

namespace brittle {
namespace {

using engine::Vector2;

// Opens the viewer on the piggy bank and drives it as a user would, through taps and key presses
// scheduled for coming frames, then reads the outcome from the object, the viewer and the light.
// Input takes effect only while frames run, so each test schedules first, steps the engine past
// that frame and checks afterwards. The screen is static state and is reset on both sides of a
// test.
class ViewerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        // A fatal failure here keeps the test body from running, so the tests can use the viewer
        // and the object unchecked.
        ASSERT_TRUE(scene.Open(engine, "PiggyBank"));
        engine.RunFrames(2);
        object = scene.viewer->breakableObject();
        ASSERT_TRUE(object);
    }
    void TearDown() override { engine::Screen::Reset(); }
    // Counted from the pieces themselves, which gives a figure independent of the viewer's own
    // count.
    int Broken() const {
        int n = 0;
        for (const auto& p : object->parts) n += p->broken() ? 1 : 0;
        return n;
    }
    // Where the object's middle is on the screen.
    Vector2 Middle() const {
        const engine::Vector3 s = scene.viewer->camera->WorldToScreenPoint(engine::Vector3(0, 0.45f, 0));
        return Vector2(s.x, s.y);
    }

    // Declared before the engine and so destroyed after it: the store and the content root outlast
    // the engine's objects.
    test::ViewerScene scene;
    engine::Engine engine;
    engine::Ref<BreakableObject> object;
};

TEST_F(ViewerTest, ShowsTheObjectInTheColoursOfItsFirstLevel) {
    ASSERT_TRUE(Profile::currentLevel);
    EXPECT_EQ(Profile::currentLevel, Profile::levels.front().get()) << "the first level is the piggy bank's";
    EXPECT_EQ(scene.viewer->camera->backgroundColor, MyUtils::HexToColor("E3ABBC"));
    const auto rim = MyUtils::HexToColor("FFA8BD");
    EXPECT_EQ(object->parts[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_RimColor"),
              rim);
    EXPECT_EQ(object->gameObject().name, "PiggyBank");
    EXPECT_EQ(scene.viewer->partsCount(), int(object->parts.size()));
    ASSERT_TRUE(scene.viewer->bomb());
    EXPECT_NEAR(glm::length(scene.viewer->bomb()->transform().position() - object->bombPoint->position()), 0,
                1e-5f);
}

TEST_F(ViewerTest, ATapBreaksAFewPiecesWhereItStrikesAndTheSkyIsNoTarget) {
    const int frame = engine::Time::frameCount();
    // Five pixels in from the far corner, clear of the object. With frame at 10, this tap falls on
    // 11 and the run ends at 14; the second is set for 16 and the run ends at 17.
    scene.input_->Tap(frame + 1, Vector2(engine::Screen::width() - 5.f, engine::Screen::height() - 5.f));
    engine.RunFrames(4);
    EXPECT_EQ(Broken(), 0) << "a tap on the sky";
    scene.input_->Tap(frame + 6, Middle());
    engine.RunFrames(3);
    const int broken = Broken();
    EXPECT_GE(broken, 2);
    // An upper bound as well, so that a tap which brings down more than a quarter of the object
    // fails.
    EXPECT_LE(broken, int(object->parts.size()) / 4);
    EXPECT_EQ(scene.viewer->brokenCount(), broken);
    engine.RunFrames(3);
    EXPECT_EQ(engine::FindObjectOfType<HitArea>(), nullptr) << "the hit area is gone";
}

TEST_F(ViewerTest, KeysSwitchTheChainAndExplodeAndTheLastLineCountsWhatBroke) {
    const int frame = engine::Time::frameCount();
    scene.input_->PressKey(frame + 1, engine::Key::C);
    engine.RunFrames(2);
    ASSERT_TRUE(object->chainPart);
    EXPECT_EQ(object->chainPart, object->chainParts.front());
    EXPECT_TRUE(object->chainPart->blinking());
    // Two frames have passed, so frame + 3 is the next one to run.
    scene.input_->PressKey(frame + 3, engine::Key::B);
    engine.RunFrames(3);
    EXPECT_EQ(Broken(), int(object->parts.size()));
    EXPECT_FALSE(scene.viewer->bomb()) << "the bomb went off with it";
    // The text is compared whole, so the order of the keys and the lack of spaces count too. Both
    // numbers are the piece count because the explosion broke everything.
    EXPECT_EQ(scene.viewer->Report(),
              "{\"object\":\"PiggyBank\",\"parts\":" + std::to_string(object->parts.size()) +
                  ",\"broken\":" + std::to_string(object->parts.size()) + "}");
}

TEST_F(ViewerTest, KeysSwitchTheShadowsOffHardAndSoft) {
    ASSERT_TRUE(scene.viewer->light);
    EXPECT_EQ(scene.viewer->light->shadows, engine::ShadowMode::Soft);
    const struct {
        engine::Key key;
        engine::ShadowMode after;
    } steps[] = {{engine::Key::S, engine::ShadowMode::Off},
                 {engine::Key::S, engine::ShadowMode::Soft},
                 {engine::Key::H, engine::ShadowMode::Hard},
                 {engine::Key::H, engine::ShadowMode::Soft}};
    // The steps build on each other from the soft shadows checked above: each key switches to its
    // own mode, and a second press goes back to soft.
    for (const auto& step : steps) {
        // The frame count is read anew at each step, since the steps before have moved it on.
        scene.input_->PressKey(engine::Time::frameCount() + 1, step.key);
        engine.RunFrames(2);
        EXPECT_EQ(scene.viewer->light->shadows, step.after);
    }
}

}  // namespace
}  // namespace brittle
