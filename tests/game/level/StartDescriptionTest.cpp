// The task panel (its text by kind, the copy on the indicator, the pulse, the one hide) and the countdown of
// Time levels with its item moments.

#include <gtest/gtest.h>

#include <map>

#include "game/level/StartCounter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/game/level/HudFixture.h"

namespace brittle::test {
namespace {

class StartDescriptionTest : public HudTest {
protected:
    StartDescription& panel() { return *hud.startDescription; }
    float Scale() { return panel().description->transform().localScale().x; }
};

struct TaskCase {
    LevelKind kind;
    int hits;
    float time;
    const char* en;
};

// One end of frame after the scene opens the task shows, in the panel, its flash copy and the indicator.
TEST_F(StartDescriptionTest, TheTaskTextByKindReachesThePanelItsFlashAndTheIndicatorAfterTheFirstFrame) {
    const TaskCase cases[] = {
        {LevelKind::Regular, 0, 0, "Smash the piggy bank! Break off every piece."},
        {LevelKind::Bomb, 5, 0, "Break every piece in 5 taps, or hit the bomb!"},
        {LevelKind::Time, 0, 7.5f, "Break every piece in 7.5 seconds!"},
        {LevelKind::Time, 0, 10, "Break every piece in 10 seconds!"},
        {LevelKind::Chain, 0, 0, "Break the blinking pieces in order!"},
        {LevelKind::Fragile, 0, 0, "Break every piece, but don't shatter the gem!"},
    };
    Launch(LevelKind::Regular);
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(std::string(LevelKindName(c.kind)));
        for (const auto& level : Profile::levels) {
            if (level->info.kind == c.kind &&
                (c.kind != LevelKind::Regular || level->info.objectId == "PiggyBank")) {
                Profile::currentLevel = level.get();
                break;
            }
        }
        info().hitsCount = c.hits;
        info().time = c.time;
        OpenHud();
        EXPECT_EQ(panel().description->text(), "");
        EXPECT_FLOAT_EQ(panel().flashCanvasGroup->alpha, 0.0f);
        Frame();
        EXPECT_EQ(panel().description->text(), c.en);
        EXPECT_EQ(panel().flash->text(), c.en);
        EXPECT_EQ(indicator->description->text(), c.en);
        EXPECT_FLOAT_EQ(panel().flashCanvasGroup->alpha, 0.0f);
    }
}

// The text swells from 0.3 s after it is set (to 1.1 in 0.3 s), shrinks back by 1.1 s, and again each second.
TEST_F(StartDescriptionTest, TheTextPulsesOnceASecondUntilThePanelHides) {
    Launch(LevelKind::Regular);
    OpenHud(8, {}, 1);  // the text is set at the end of this frame
    const float setAt = SceneTime();
    float peak = 1;
    std::vector<float> swellStarts;
    float previous = 1;
    while (SceneTime() - setAt < 3.2f) {
        Frame();
        const float s = Scale();
        if (previous == 1.0f && s > 1.0f) swellStarts.push_back(SceneTime() - setAt);
        peak = std::max(peak, s);
        previous = s;
    }
    EXPECT_FLOAT_EQ(peak, 1.1f);
    ASSERT_EQ(swellStarts.size(), 3u);  // about 0.3, 1.3 and 2.3 s
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(swellStarts[i], 0.3f + float(i) + kFrame, 2.5 * kFrame) << i;

    panel().Hide();
    Frame(120);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // the swell in flight ended; no new one began
}

// A tap in the first frame hides the panel before the text is even set: no pulse ever. Hide many times: one
// fade of the panel (0.3 s) and one of the indicator's description.
TEST_F(StartDescriptionTest, AnEarlyHideStopsThePulseAndManyHidesFadeOnce) {
    Launch(LevelKind::Regular);
    OpenHud();
    Frame();  // frame 1: Start ran, the text comes at its end; the tap of this frame:
    panel().Hide();
    EXPECT_TRUE(panel().isHidden());
    for (int i = 0; i < 9; ++i) {
        Frame();
        panel().Hide();
    }
    // The panel's fade began with the first call, 0.3 s ago less a frame; each later call changed nothing.
    EXPECT_GT(panel().canvasGroup->alpha, 0.0f);
    EXPECT_GT(indicator->descriptionCanvasGroup->alpha, 0.0f);
    Frame(9);
    EXPECT_FLOAT_EQ(panel().canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(indicator->descriptionCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(indicator->description->text(), "Smash the piggy bank! Break off every piece.");
    Frame(180);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(StartDescriptionTest, ShowDescriptionTwiceFadesOnce) {
    Launch(LevelKind::Regular);
    OpenHud(8, {}, 2);
    indicator->ShowDescription();
    Frame(9);
    const float midway = indicator->descriptionCanvasGroup->alpha;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    indicator->ShowDescription();  // a second fade would end 0.3 s from here
    Frame(9);
    EXPECT_FLOAT_EQ(indicator->descriptionCanvasGroup->alpha, 1.0f);
}

// The countdown of a Time level: 3, 2, 1 and the start word at 0.5, 1.5, 2.5 and 3.5 s of game time, each
// item 1.8 s long (1.5 times its size after its first second), then gone.
TEST_F(StartDescriptionTest, TheCountdownShowsItsItemsAtTheirMomentsAndEachLivesOneAndAHalfSecondsPlus) {
    Launch(LevelKind::Time);
    OpenHud();
    engine::Transform& area = hud.startCounter->transform();
    struct Seen {
        std::string text;
        int fontSize = 0;
        float born = -1, died = -1, scaleAtOne = 0;
        engine::Ref<engine::GameObject> item;
    };
    std::map<uint64_t, Seen> seen;
    while (SceneTime() < 6.0f) {
        Frame();
        for (int i = 0; i < area.childCount(); ++i) {
            engine::GameObject& go = area.GetChild(i)->gameObject();
            if (!go.activeSelf()) continue;
            Seen& s = seen[engine::Ref<engine::GameObject>(go).id().Packed()];
            if (s.born < 0) {
                s.born = SceneTime();
                s.item = engine::Ref<engine::GameObject>(go);
                auto label = go.GetComponentInChildren<engine::ui::Text>();
                ASSERT_TRUE(label);
                s.text = label->text();
                s.fontSize = label->fontSize;
            }
            if (s.scaleAtOne == 0 && SceneTime() - s.born >= 1.0f - 1e-4f)
                s.scaleAtOne = go.transform().localScale().x;
        }
        for (auto& [id, s] : seen) {
            if (s.died < 0 && !s.item) s.died = SceneTime();
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    std::vector<Seen> items;
    for (auto& [id, s] : seen) items.push_back(s);
    std::sort(items.begin(), items.end(), [](const Seen& a, const Seen& b) { return a.born < b.born; });
    const char* texts[] = {"3", "2", "1", "Go!"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(items[i].text, texts[i]);
        EXPECT_EQ(items[i].fontSize, i < 3 ? 300 : 200);
        // Shown in the frame the moment is reached (measured from the countdown's first frame).
        EXPECT_NEAR(items[i].born, 0.5f + float(i), 1.5 * kFrame);
        EXPECT_NEAR(items[i].scaleAtOne, 1.5f, 0.03f);
        EXPECT_NEAR(items[i].died - items[i].born, 1.8f, 2.5 * kFrame);
    }
    EXPECT_FALSE(hud.startCounter->GetComponent<StartCounter>()->sourceItem->activeSelf());
}

TEST_F(StartDescriptionTest, OtherKindsCountNothing) {
    Launch(LevelKind::Bomb);
    OpenHud(8, {}, 300);
    engine::Transform& area = hud.startCounter->transform();
    ASSERT_EQ(area.childCount(), 1);
    EXPECT_FALSE(area.GetChild(0)->gameObject().activeSelf());
}

}  // namespace
}  // namespace brittle::test
