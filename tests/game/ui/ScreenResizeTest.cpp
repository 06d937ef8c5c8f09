// A computer's window resized while the game runs: the interface fits the new shape (a phone's screen
// never changes, and there the fit is decided once).

#include <gtest/gtest.h>

#include "game/ui/SettingsButton.h"
#include "platform/device/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle {
namespace {

class ScreenResizeTest : public test::GameUiTest {};

TEST_F(ScreenResizeTest, AWindowMadeTallAfterStartKeepsTheSettingsWindowWhole) {
    Start();
    engine::Ref<Window> window = WindowsManager::ShowWindow(SettingsButton::kWindowName, true);
    ASSERT_TRUE(window);
    Frame(2);
    engine::Screen::PretendSize(1080, 2800);  // the player drags the window's bottom edge down
    Frame(2);
    engine::ui::Canvas::ForceUpdateCanvases();
    for (const auto& rect : window->GetComponentsInChildren<engine::ui::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        EXPECT_GE(corners[0].x, -0.5f) << rect->gameObject().name;
        EXPECT_LE(corners[2].x, 1080.5f) << rect->gameObject().name;
        EXPECT_GE(corners[0].y, -0.5f) << rect->gameObject().name;
        EXPECT_LE(corners[2].y, 2800.5f) << rect->gameObject().name;
    }
}

}  // namespace
}  // namespace brittle
