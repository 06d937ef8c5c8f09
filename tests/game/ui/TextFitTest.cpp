// Every label fits its place in every language: the level screen of each kind (its task line, the HUD, the
// countdown of a Time level), the win and lose panels and every window, shown on a 9:16 phone (the game's
// 1080 x 1920 reference) and on a 9:21 one, each label laid out in its own rectangle as the game draws it.
// A label fails when its text is wider or taller than its rectangle, breaks a word inside, leaves one short
// word alone on its last line, shows missing-glyph boxes, or (a button's label) takes two lines.

#include <gtest/gtest.h>

#include <set>

#include "game/level/Level.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/WindowsManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

class TextFitTest : public GameUiTest, public testing::WithParamInterface<int> {
protected:
    TextFitTest() : GameUiTest(1080, GetParam()) {
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
    }

    // Every shown label, at one pixel per canvas unit (the reference screen's): what does not fit.
    void CheckLabels(const std::string& where) {
        for (const engine::Ref<engine::ui::Text>& text : engine::FindObjectsOfType<engine::ui::Text>()) {
            if (!text || text->text().empty() || !text->isActiveAndEnabled()) continue;
            engine::ui::RectTransform* rt = text->rectTransform();
            if (!rt) continue;
            const engine::Rect r = rt->rect();
            const engine::TextLayoutResult& layout = text->LayoutAt(1.0f);
            std::string problem;
            const bool boundedWidth =
                text->horizontalOverflow == engine::ui::HorizontalWrap::Wrap || text->resizeTextForBestFit;
            if (boundedWidth && layout.width > r.width + 0.5f) problem = "wider than its place";
            // The line box reserves room above and below for accents and descenders the text may not have: a
            // block a tenth of a line taller than its place still shows all its ink there.
            else if (layout.height > r.height + 0.1f * layout.lineHeight + 0.5f)
                problem = "taller than its place";
            else if (layout.brokenWords > 0)
                problem = "a word broken";
            else if (layout.orphans > 0)
                problem = "one short word alone on its last line";
            else if (layout.missingGlyphs > 0)
                problem = "missing glyphs";
            else if (text->oneLineShare > 0 && layout.lines.size() > 1)
                problem = "a button label on two lines";
            if (problem.empty()) continue;
            const std::string key = where + " " + text->gameObject().name + ": " + text->text();
            if (!mReported.insert(key).second) continue;
            ADD_FAILURE() << Localizing::currentLanguage() << " " << where << ", " << text->gameObject().name
                          << " (" << r.width << " x " << r.height << ", size " << layout.fontSize << " of "
                          << text->fontSize << ", " << layout.lines.size() << " lines): " << problem << ": \""
                          << text->text() << "\"";
        }
    }

    void LevelOfKind(LevelKind kind) {
        Profile::currentLevel = nullptr;
        for (const auto& level : Profile::levels)
            if (level->info.kind == kind && !Profile::currentLevel) Profile::currentLevel = level.get();
        ASSERT_TRUE(Profile::currentLevel);
        const auto before = Level::instance.id();
        ScenesManager::LoadScene("Level");
        ASSERT_GT(FramesUntil([&] { return Level::instance && Level::instance.id() != before; }), 0);
    }

    std::set<std::string> mReported;
};

TEST_P(TextFitTest, EveryLabelFitsItsPlaceInEveryLanguage) {
    Start();
    for (const std::string& language : Localizing::availableLanguages) {
        SCOPED_TRACE(language);
        Localizing::SetCurrentLanguage(language);
        for (LevelKind kind :
             {LevelKind::Regular, LevelKind::Bomb, LevelKind::Chain, LevelKind::Fragile, LevelKind::Time}) {
            LevelOfKind(kind);
            Frame(40);  // the fade has lifted: the task line shows
            CheckLabels("level " + std::to_string(int(kind)));
        }
        // The Time level's countdown, checked as each item appears and at its full opaque size.
        for (int frame = 0; frame < 5 * 60; frame += 10) {
            Frame(10);
            CheckLabels("countdown");
        }
        for (engine::Ref<engine::GameObject> panel :
             {Level::instance->winPanel, Level::instance->losePanel}) {
            panel->SetActive(true);
            Frame(90);
            CheckLabels(panel->name);
            panel->SetActive(false);
        }
        for (const char* window : {"SettingsWindow", "GemsWindow", "HammersWindow", "TreasuresWindow",
                                   "MessageDialog", "ConfirmDialog"}) {
            ASSERT_TRUE(WindowsManager::ShowWindow(window, false)) << window;
            Frame(60);
            CheckLabels(window);
            WindowsManager::HideAllWindows(true);
            Frame();
        }
    }
}

// 9:16 (the reference) and 9:21.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, TextFitTest, testing::Values(1920, 2520));

}  // namespace
}  // namespace brittle::test
