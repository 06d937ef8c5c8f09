#pragma once
// The engine's clocks, read by game code through static accessors: engine::Time::deltaTime().
//
//   real frame time   the measured length of the frame (the fixed step in deterministic runs), capped at
//                     kMaxFrameTime so a stall does not make the game jump
//   unscaledDeltaTime that capped real frame time, seconds
//   deltaTime         unscaledDeltaTime × timeScale, seconds of game time; inside FixedUpdate and the
//                     physics callbacks it reads fixedDeltaTime
//   time              game time since start-up (sum of deltaTime); inside FixedUpdate it reads fixedTime
//   unscaledTime      sum of unscaledDeltaTime
//   realtimeSinceStartup  sum of the measured frame times, uncapped (what real-time waits use)
//   fixedTime         game time up to which the fixed physics steps have run
//   frameCount        frames begun so far: 0 while the first scene is built, 1 during the first frame
//
// Clocks advance only in the first step of a frame; they read the same during the whole frame.

#include <cstdint>

namespace engine {

// The clock values of one engine; Time's accessors read the current engine's.
struct FrameClock {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
    bool inFixedStep = false;  // FixedUpdate and trigger callbacks see the fixed clock
};

class Time {
public:
    static constexpr float kMaxFrameTime = 1.f / 3.f;

    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    // The same clocks at full precision: what a difference of two readings must be taken from once the game
    // has run for hours (a float of 10^6 s moves in steps of 1/16 s).
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static int frameCount();

    static float timeScale();
    // 0 pauses game time (game-time waits and tweens stop; real-time ones go on). Negative values read as 0.
    static void SetTimeScale(float scale);
    // Length of a physics step in seconds of game time (0.02 unless changed); must be positive.
    static void SetFixedDeltaTime(float seconds);
};

}  // namespace engine
