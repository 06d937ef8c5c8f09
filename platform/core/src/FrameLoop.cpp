/*
 * Runs frames until the callback returns false, pacing them by a deadline counted from each
 * frame's start, so work time is part of the period.
 */
#include "platform/core/FrameLoop.h"

#include <chrono>
#include <thread>

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<int()> framesPerSecond) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point start = Clock::now();
        if (!frame()) return;
        const int fps = framesPerSecond ? framesPerSecond() : 0;
        // At 50 fps a frame that took 5 ms sleeps about 15 ms more; zero, negative or no rate
        // means no wait.
        if (fps > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(1.0 / fps)));
    }
}

}  // namespace engine
