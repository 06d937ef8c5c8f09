// The desktop frame loop: frames run until one says stop, and the frame rate is asked after every frame.

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"

namespace engine {
namespace {

TEST(FrameLoopTest, RunsFramesUntilOneSaysStopAskingTheRateAfterEach) {
    int frames = 0, asked = 0;
    RunFrameLoop([&] { return ++frames < 4; },
                 [&] {
                     ++asked;
                     return 0;  // unpaced
                 });
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(asked, 3);                                  // not after the frame that stopped the loop
    RunFrameLoop([&] { return ++frames < 6; }, nullptr);  // no rate at all: unpaced
    EXPECT_EQ(frames, 6);
}

}  // namespace
}  // namespace engine
