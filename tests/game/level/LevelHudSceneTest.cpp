// The HUD in the real level screen, played through the real input path: the first tap on the object hides
// the task and fades its copy in on the indicator, whose slider follows the pieces it breaks; a shown result
// panel takes the taps on its box, so they strike nothing.

#include <gtest/gtest.h>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/level/RegularProgressIndicator.h"
#include "game/level/StartDescription.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

class LevelHudSceneTest : public GameUiTest {
protected:
    LevelHudSceneTest() { engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>()); }

    // The screen point of an unbroken piece's centre (pixels from the bottom-left) that lies inside `area`.
    bool PieceOnScreen(const engine::Rect& area, engine::Vector2& point) {
        Level& level = *Level::instance;
        for (const auto& part : level.breakableObject->parts) {
            if (!part || part->broken()) continue;
            const engine::Vector3 p = level.levelCamera->WorldToScreenPoint(part->transform().position());
            if (p.z > 0 && p.x > area.x && p.x < area.x + area.width && p.y > area.y &&
                p.y < area.y + area.height) {
                point = {p.x, p.y};
                return true;
            }
        }
        return false;
    }
    static engine::Ref<engine::GameObject> FindNamed(const std::string& name) {
        for (auto& go : engine::FindObjectsOfType<engine::GameObject>(true))
            if (go->name == name) return go;
        return {};
    }
    void Tap(engine::Vector2 point) {
        input_->Tap(engine::Time::frameCount() + 1, point);
        Frame(2);
    }
};

TEST_F(LevelHudSceneTest, TheFirstTapHidesTheTaskAndTheIndicatorFollowsTheBreaks) {
    Start();
    ASSERT_TRUE(Level::instance);
    Level& level = *Level::instance;
    ASSERT_EQ(Profile::currentLevel->info.kind, LevelKind::Regular);
    Frame(3);
    auto indicator = level.progressIndicator->GetComponent<RegularProgressIndicator>();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->gameObject().name, "ProgressIndicator_Regular");
    const std::string task = level.startDescription->description->text();
    EXPECT_FALSE(task.empty());
    EXPECT_EQ(indicator->description->text(), task);
    EXPECT_FLOAT_EQ(indicator->descriptionCanvasGroup->alpha, 0.0f);

    engine::Vector2 point;
    ASSERT_TRUE(PieceOnScreen({0, 0, 1080, 1920}, point));
    Tap(point);
    ASSERT_EQ(level.hitsCount, 1);
    EXPECT_TRUE(level.startDescription->isHidden());
    Frame(30);
    EXPECT_FLOAT_EQ(level.startDescription->canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(indicator->descriptionCanvasGroup->alpha, 1.0f);
    int broken = 0;
    for (const auto& part : level.breakableObject->parts) broken += part->broken();
    ASSERT_GT(broken, 0);
    EXPECT_TRUE(indicator->sliderFill->activeSelf());
    EXPECT_FLOAT_EQ(indicator->slider->value(), float(broken) / float(level.breakableObject->parts.size()));
}

TEST_F(LevelHudSceneTest, AShownResultPanelTakesTheTapsOnItsBox) {
    Start();
    Level& level = *Level::instance;
    Frame(3);
    // A piece behind the lower half, where the panels lie (their boxes span 60..1020 x 40..620 at least).
    engine::Vector2 point;
    ASSERT_TRUE(PieceOnScreen({100, 60, 880, 540}, point)) << "no piece behind the panels' boxes";
    level.winPanel->SetActive(true);
    Tap(point);
    EXPECT_EQ(level.hitsCount, 0);
    level.winPanel->SetActive(false);
    level.losePanel->SetActive(true);
    Tap(point);
    EXPECT_EQ(level.hitsCount, 0);
    level.losePanel->SetActive(false);
    Tap(point);
    EXPECT_EQ(level.hitsCount, 1);
}

// A Time level: the countdown's start word shows in the very frame in which the level starts play and the
// task panel hides; before it, nothing has hidden the panel.
TEST_F(LevelHudSceneTest, TheStartWordShowsInTheFrameInWhichTheTimeLevelStartsPlay) {
    Start();
    for (const auto& level : Profile::levels) {
        if (level->info.kind == LevelKind::Time) {
            Profile::currentLevel = level.get();
            break;
        }
    }
    ASSERT_EQ(Profile::currentLevel->info.kind, LevelKind::Time);
    const auto before = Level::instance.id();
    ScenesManager::LoadScene("Level");
    ASSERT_GT(FramesUntil([&] { return Level::instance && Level::instance.id() != before; }), 0);
    Level& level = *Level::instance;
    auto counter = FindNamed("StartCounter");
    ASSERT_TRUE(counter);
    auto wordShown = [&] {
        for (int i = 0; i < counter->transform().childCount(); ++i) {
            auto& item = counter->transform().GetChild(i)->gameObject();
            auto label = item.GetComponentInChildren<engine::ui::Text>();
            if (item.activeSelf() && label && label->text() == "Go!") return true;
        }
        return false;
    };
    int frames = 0;
    while (!level.started && frames < 400) {
        EXPECT_FALSE(wordShown());
        EXPECT_FALSE(level.startDescription->isHidden());
        Frame();
        ++frames;
    }
    ASSERT_TRUE(level.started);
    EXPECT_TRUE(wordShown());
    EXPECT_TRUE(level.startDescription->isHidden());
}

}  // namespace
}  // namespace brittle::test
