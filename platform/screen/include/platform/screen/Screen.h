#pragma once
// The screen the game draws on: its size in pixels and its safe area (the part no notch, rounded corner or
// system bar covers). Both count in pixels from the bottom-left, like touches and the mouse.
//
// Where the numbers come from, first that applies:
//   1. a pretended shape (`--screen WxH`, `--safe-area X,Y,W,H`, or a test), so a computer can play the
//      shape of a phone; the app opens its window with that drawable size
//   2. the window's drawable size (real pixels on a high-DPI screen), followed at every size change
//   3. 540 x 960, the portrait default of runs without a window
// The safe area: a pretended one, else the one the window reports (a browser page's), else the whole screen.
// A window whose size changes away from a pretended one (the player resized it) ends the pretending: the
// game then follows the real window again.
//
// Main thread only; shared by every engine in the process.

#include <optional>

#include "platform/core/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    static Rect safeArea();
    // Pixels per inch, for sizes that must be the same on every screen (a finger's reach): the window's
    // (Window::PixelsPerInch), else 96.
    static float pixelsPerInch();

    // The platform layer: the window's drawable size in pixels, at start and after every change.
    static void SetWindowSize(int width, int height);
    // The platform layer: the safe area the window reports, or nothing when it reports none.
    static void SetWindowSafeArea(const std::optional<Rect>& area);
    // The platform layer: the window's pixels per inch, at start and after every change.
    static void SetWindowPixelsPerInch(float pixelsPerInch);
    // Pretends a screen of this size (pixels, each at least 1; other values are refused with an error line).
    static void PretendSize(int width, int height);
    // Pretends a safe area, as given (pixels from the bottom-left).
    static void PretendSafeArea(const Rect& area);
    static bool pretendingSize();

    // Forgets the window and every pretended value (tests).
    static void Reset();
};

}  // namespace engine
