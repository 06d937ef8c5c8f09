/*
 * Holds the one live engine state and takes it down in order: objects are destroyed while gCurrent
 * still points here, so their callbacks can reach it, and the members are released after it is
 * cleared.
 */
#include "EngineState.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace engine {

namespace {
EngineState* gCurrent = nullptr;
uint64_t gEnginesMade = 0;
}  // namespace

EngineState::EngineState()
    : serial(++gEnginesMade),
      input(std::make_unique<InputSystem>()),
      physics(std::make_unique<PhysicsSystem>()),
      renderer(std::make_unique<RenderSystem>()),
      audio(std::make_unique<AudioSystem>()) {
    if (gCurrent) {
        Log::Error("Engine: a second engine was created while one exists");
        std::abort();
    }
    gCurrent = this;
    // Deactivating or destroying a component stops the routines it started.
    world.onComponentStopped = [this](ObjectId component) { routines.StopAll(component); };
}

EngineState::~EngineState() {
    Teardown();
    resources.WaitForWorkers();
    gCurrent = nullptr;
}

EngineState& EngineState::Current() {
    if (!gCurrent) detail::NoEngine();
    return *gCurrent;
}

// Null before an engine is constructed and again once the destructor body has finished.
EngineState* EngineState::TryCurrent() {
    return gCurrent;
}

void EngineState::Teardown() {
    if (mTearingDown) return;
    mTearingDown = true;
    routines.StopEverything();
    tweens.KillAll();
    world.DestroyAll();
    // Repeated because OnDisable and OnDestroy, run while the objects go, can start new routines
    // and tweens.
    routines.StopEverything();
    tweens.KillAll();
}

}  // namespace engine
