// The glyph atlas keeps to its budget while the game shows its largest and most varied texts: in every
// language, the Time level's countdown ("3", "2", "1" and the start word, animated from small to three
// times their size), the win and lose panels, and every window. Labels draw from distance fields, so
// scale animations add nothing; the atlas never holds more than its pages, each at most its maximum size.

#include <gtest/gtest.h>

#include "game/level/Level.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/WindowsManager.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/ui/UiFonts.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

class TextAtlasBudgetTest : public GameUiTest {
protected:
    TextAtlasBudgetTest() { engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>()); }

    // Frames, checking the atlas after each.
    void FramesWithinBudget(int count, const std::string& what) {
        const engine::GlyphAtlas& atlas = engine::ui::UiFonts::Atlas();
        for (int i = 0; i < count; ++i) {
            Frame();
            ASSERT_LE(atlas.pageCount(), atlas.pageBudget()) << what;
            for (int p = 0; p < atlas.pageCount(); ++p) {
                ASSERT_LE(atlas.page(p).width, atlas.maxPageSize()) << what;
                ASSERT_LE(atlas.page(p).height, atlas.maxPageSize()) << what;
            }
        }
    }
};

TEST_F(TextAtlasBudgetTest, EveryCountdownPanelAndWindowInEveryLanguage) {
    Start();
    ASSERT_FALSE(Localizing::availableLanguages.empty());
    Profile::currentLevel = nullptr;
    for (const auto& level : Profile::levels)
        if (level->info.kind == LevelKind::Time && !Profile::currentLevel)
            Profile::currentLevel = level.get();
    ASSERT_TRUE(Profile::currentLevel);
    const engine::GlyphAtlas& atlas = engine::ui::UiFonts::Atlas();
    for (const std::string& language : Localizing::availableLanguages) {
        SCOPED_TRACE(language);
        Localizing::SetCurrentLanguage(language);
        const auto before = Level::instance.id();
        ScenesManager::LoadScene("Level");
        ASSERT_GT(FramesUntil([&] { return Level::instance && Level::instance.id() != before; }), 0);
        // The countdown: 3.5 s to the start word, which then takes 1.8 s to grow and fade.
        FramesWithinBudget(6 * 60, "countdown");
        EXPECT_TRUE(Level::instance->started);
        for (engine::Ref<engine::GameObject> panel :
             {Level::instance->winPanel, Level::instance->losePanel}) {
            ASSERT_TRUE(panel);
            panel->SetActive(true);
            FramesWithinBudget(90, panel->name);
            panel->SetActive(false);
        }
        for (const char* window : {"SettingsWindow", "GemsWindow", "HammersWindow", "TreasuresWindow",
                                   "MessageDialog", "ConfirmDialog"}) {
            ASSERT_TRUE(WindowsManager::ShowWindow(window, false)) << window;
            FramesWithinBudget(60, window);
            WindowsManager::HideAllWindows(true);
            Frame();
        }
    }
    // Everything the game showed fitted without emptying a page (room to spare for a new language).
    EXPECT_EQ(atlas.evictions(), 0);
    std::printf("  atlas: %d pages, %d glyphs\n", atlas.pageCount(), atlas.glyphCount());
}

}  // namespace
}  // namespace brittle::test
