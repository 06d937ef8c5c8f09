// Where the screen's size and safe area come from: the default, the window (and the safe area it reports), a
// pretended phone shape.

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/screen/Screen.h"

namespace engine {
namespace {

class ScreenTest : public testing::Test {
protected:
    ScreenTest() { Screen::Reset(); }
    ~ScreenTest() override { Screen::Reset(); }
};

TEST_F(ScreenTest, PortraitDefaultThenTheWindow) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 540, 960));
    Screen::SetWindowSize(1080, 1920);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetWindowSize(0, 0);  // minimised: the last real size stays
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(ScreenTest, APretendedShapeWinsUntilTheWindowBecomesAnotherSize) {
    Screen::SetWindowSize(540, 960);
    Screen::PretendSize(1125, 2436);
    Screen::PretendSafeArea(Rect(0, 102, 1125, 2202));
    EXPECT_EQ(Screen::width(), 1125);
    EXPECT_EQ(Screen::height(), 2436);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1125, 2202));

    Screen::SetWindowSize(1125, 2436);  // the window took the pretended size: nothing changes
    EXPECT_TRUE(Screen::pretendingSize());
    EXPECT_EQ(Screen::safeArea().y, 102);

    Screen::SetWindowSize(700, 900);  // the player resized the window
    EXPECT_FALSE(Screen::pretendingSize());
    EXPECT_EQ(Screen::width(), 700);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 700, 900));
}

TEST_F(ScreenTest, TheWindowsSafeAreaCountsUnlessAShapeIsPretended) {
    Screen::SetWindowSize(1080, 2520);
    Screen::SetWindowSafeArea(Rect(0, 102, 1080, 2286));  // a page's notch and home bar
    EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1080, 2286));
    Screen::PretendSize(1125, 2436);  // a pretended phone brings its own (here: none, the whole screen)
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1125, 2436));
    Screen::SetWindowSize(1080, 2520);  // back to the window
    EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1080, 2286));
    Screen::SetWindowSafeArea(std::nullopt);  // the window says nothing any more
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2520));
}

TEST_F(ScreenTest, ImpossibleSizesAreRefused) {
    Screen::PretendSize(0, 100);
    EXPECT_FALSE(Screen::pretendingSize());
    EXPECT_EQ(Screen::width(), 540);
}

TEST(DeviceTest, AComputerUnlessATestPretends) {
    EXPECT_EQ(Device::type(), DeviceType::Computer);
    EXPECT_FALSE(Device::IsPhone());
    Device::SetTypeForTesting(DeviceType::Phone);
    EXPECT_TRUE(Device::IsPhone());
    Device::ResetType();
    EXPECT_FALSE(Device::IsPhone());
    EXPECT_STRNE(Device::platformName(), "");
}

}  // namespace
}  // namespace engine
