/*
 * Runs the frame loop over one EngineState, which holds the object world, routines, tweens,
 * resources, scenes and the pluggable systems. RunFrame advances the clocks, then hands control to
 * each part in a fixed order, flushing destroyed objects between phases so later ones do not meet
 * them. The static functions find the live engine through pointers set during construction, so an
 * Engine must exist before Current or ExtensionSlot is called.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>

#include "EngineState.h"

namespace engine {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() : mState(std::make_unique<EngineState>()) {
    gEngine = this;
}

Engine::~Engine() {
    // reset() empties mState before the state's destructor runs, so teardown callbacks reach the
    // systems through the Installed functions, which use EngineState::TryCurrent instead.
    mState.reset();
    gEngine = nullptr;
}

uint64_t Engine::CurrentSerial() {
    const EngineState* e = EngineState::TryCurrent();
    return e ? e->serial : 0;
}
InputSystem* Engine::InstalledInput() {
    EngineState* e = EngineState::TryCurrent();
    return e ? e->input.get() : nullptr;
}
PhysicsSystem* Engine::InstalledPhysics() {
    EngineState* e = EngineState::TryCurrent();
    return e ? e->physics.get() : nullptr;
}
RenderSystem* Engine::InstalledRenderer() {
    EngineState* e = EngineState::TryCurrent();
    return e ? e->renderer.get() : nullptr;
}
AudioSystem* Engine::InstalledAudio() {
    EngineState* e = EngineState::TryCurrent();
    return e ? e->audio.get() : nullptr;
}

size_t Engine::NextExtensionIndex() {
    // Shared by the whole process and not reset, so a type keeps its index from one engine to the
    // next.
    static std::atomic<size_t> next{0};
    return next++;
}
std::shared_ptr<void>& Engine::ExtensionSlot(size_t index) {
    std::vector<std::shared_ptr<void>>& slots = EngineState::Current().extensions;
    // New slots are null until Extension fills them: index 2 on an empty vector makes three slots,
    // all null.
    if (index >= slots.size()) slots.resize(index + 1);
    return slots[index];
}

bool Engine::Exists() {
    return gEngine != nullptr;
}
Engine& Engine::Current() {
    EngineState::Current();  // the fatal error when there is none
    return *gEngine;
}

void Engine::SetInput(std::unique_ptr<InputSystem> s) {
    // The assignment destroys the previous system at once, so a reference taken earlier from
    // input() must not be used afterwards.
    mState->input = s ? std::move(s) : std::make_unique<InputSystem>();
}
void Engine::SetPhysics(std::unique_ptr<PhysicsSystem> s) {
    mState->physics = s ? std::move(s) : std::make_unique<PhysicsSystem>();
}
void Engine::SetRenderer(std::unique_ptr<RenderSystem> s) {
    mState->renderer = s ? std::move(s) : std::make_unique<RenderSystem>();
}
void Engine::SetAudio(std::unique_ptr<AudioSystem> s) {
    mState->audio = s ? std::move(s) : std::make_unique<AudioSystem>();
}
InputSystem& Engine::input() {
    return *mState->input;
}
PhysicsSystem& Engine::physics() {
    return *mState->physics;
}
RenderSystem& Engine::renderer() {
    return *mState->renderer;
}
AudioSystem& Engine::audio() {
    return *mState->audio;
}

void Engine::RequestQuit() {
    mState->quitRequested = true;
}
bool Engine::quitRequested() const {
    return mState->quitRequested;
}

// The frame, phase by phase; Engine.h documents each step.
// clang-format off
void Engine::RunFrame(double realSeconds) {
    EngineState& e = *mState;
    ObjectWorld& w = e.world;
    // A reference, so the times read below are the ones AdvanceClocks sets for this frame.
    const FrameClock& clock = w.clock;

    w.AdvanceClocks(realSeconds);                                   // 1. clocks

    e.input->BeginFrame();                                          // 2. input, finished clip loads
    e.audio->BeginFrame();

    w.RunPhysics(*e.physics);                                       // 3. fixed steps, a flush after each

    w.RunStart();                                                   // 4. Start
    w.FlushDestroyed();

    w.RunUpdate();                                                  // 5. Update, then the routines
    w.FlushDestroyed();
    // Loads complete before routines resume, so a routine waiting on one can go on in this same
    // frame.
    e.resources.CompletePending(clock.frameCount);
    e.routines.ResumeFrameWaits();
    w.FlushDestroyed();

    e.tweens.Advance(clock.deltaTime, clock.unscaledDeltaTime);    // 6. tweens
    w.FlushDestroyed();

    w.RunLateUpdate();                                              // 7. LateUpdate
    w.FlushDestroyed();

    e.audio->Update(clock.deltaTime, clock.unscaledDeltaTime);     // 8. render
    e.renderer->Render();

    e.routines.ResumeEndOfFrame();                                  // 9. end of frame
    w.FlushDestroyed();
    e.scenes.ProcessSceneRequests();
    e.resources.RunPendingUnloads();
}
// clang-format on

void Engine::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) RunFrame(frameSeconds);
}

}  // namespace engine
