#pragma once
// Engine-wide settings the game fixes at start-up. The app's frame loop reads them: it paces frames to
// targetFrameRate (no pacing when it is 0 or below) and asks the window for vSyncCount.

namespace engine {

struct Application {
    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 1;
    // Off: the input reports one touch at a time (the first finger down).
    static inline bool multiTouchEnabled = true;
    // Quality levels the renderer offers, lowest first; the index of the one in use.
    static constexpr int kQualityLevelCount = 3;  // low, medium, high (high: soft shadows, 2048 shadow map)
    static inline int qualityLevel = kQualityLevelCount - 1;
    // The app is out of sight: its window is minimized or hidden, or the phone has put it in the
    // background. The window backend sets it as it reads the system's events, at the start of a frame; a
    // frame loop without a window leaves it false.
    static inline bool inBackground = false;
};

}  // namespace engine
