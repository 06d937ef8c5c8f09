#pragma once
// The systems that plug into the frame (see Engine.h for where each is called). The app registers the real
// ones (SDL input, Bullet physics, GL renderer, SDL_mixer audio) or the headless ones on the Engine; each has
// a null default that does nothing, so a bare Engine runs game logic alone (unit tests).

#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;

// Phase 2: turn platform events into this frame's input state ("went down this frame", "held", ...).
class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual void BeginFrame() {}
};

// One trigger-enter of a physics step: the two colliders (Collider components of the physics module).
// The engine calls OnTriggerEnter(other) on the enabled components of both objects, trigger side first.
struct TriggerEnter {
    Ref<Component> trigger;
    Ref<Component> other;
};

// Phase 3. Per frame, for each fixed step: every component's FixedUpdate, then Step, then the engine
// dispatches the trigger enters that Step reported, then the destroy queue is flushed. Nothing may be
// created or destroyed inside Step itself: colliders and bodies added or removed by game code are taken in
// by the physics system at BeginFrame, so objects created later in a frame (a tap's hit area created in
// Update, say) take part only from the next frame's steps.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // Before the frame's first fixed step (also in frames that run none).
    virtual void BeginFrame() {}
    // Advances the simulation by `seconds` of game time and appends this step's trigger enters.
    virtual void Step(float seconds, std::vector<TriggerEnter>& enters) {
        (void)seconds;
        (void)enters;
    }
};

// Phase 8: draws the frame (cameras in depth order with their image effects, then the canvases by sort
// order) and presents it.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() {}
};

// Audio and haptics. BeginFrame (phase 2, after the input) completes the clip loads whose decoding has
// finished, so a load asked for during a frame completes at the start of a later one, before any game code
// runs. Update (phase 8, before rendering) advances playing sounds (the null backend plays a clip for its
// length on the game clock) and the vibration patterns; seconds of game and real time of this frame.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    virtual void BeginFrame() {}
    virtual void Update(float gameSeconds, float realSeconds) {
        (void)gameSeconds;
        (void)realSeconds;
    }
};

}  // namespace engine
