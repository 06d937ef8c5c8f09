#pragma once
// Internal: the state of one engine: the object model below, and what the layers above it keep per engine
// (routines, tweens, resources, scenes) and the systems that plug into the frame. Only the engine's sources
// and the tests include this.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ObjectWorld.h"
#include "platform/core/Systems.h"
#include "platform/resources/ResourceState.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneState.h"
#include "platform/tween/TweenManager.h"

namespace engine {

class EngineState {
public:
    EngineState();
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // The engine in use; a fatal error when there is none.
    static EngineState& Current();
    static EngineState* TryCurrent();

    // Counts the engines of this process from 1, so a once-per-engine notice can tell a new engine from the
    // one it last spoke to (a new engine may sit at the old one's address).
    const uint64_t serial;

    // What the subsystems above the engine keep per engine (Engine::Extension); declared first, so it goes
    // last, after the objects and the systems.
    std::vector<std::shared_ptr<void>> extensions;

    ObjectWorld world;
    RoutineScheduler routines{world.clock};
    TweenManager tweens;
    ResourceState resources;

    std::unique_ptr<InputSystem> input;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<AudioSystem> audio;

    SceneState scenes{world};

    bool quitRequested = false;

    // Stops every routine and tween and destroys every object; once only.
    void Teardown();

private:
    bool mTearingDown = false;
};

}  // namespace engine
