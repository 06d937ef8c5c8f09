#include "platform/engine/Engine.h"

#include <algorithm>

#include "EngineState.h"

namespace engine {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() : mState(std::make_unique<EngineState>()) {
    gEngine = this;
}

Engine::~Engine() {
    mState.reset();
    gEngine = nullptr;
}

bool Engine::Exists() {
    return gEngine != nullptr;
}
Engine& Engine::Current() {
    EngineState::Current();  // the fatal error when there is none
    return *gEngine;
}

void Engine::SetInput(std::unique_ptr<InputSystem> s) {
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
    const FrameClock& clock = e.clock;

    e.AdvanceClocks(realSeconds);                                   // 1. clocks

    e.input->BeginFrame();                                          // 2. input, finished clip loads
    e.audio->BeginFrame();

    e.RunPhysics();                                                 // 3. fixed steps, a flush after each

    e.RunStart();                                                   // 4. Start
    e.FlushDestroyed();

    e.RunUpdate();                                                  // 5. Update, then the routines
    e.FlushDestroyed();
    e.resources.CompletePending(clock.frameCount);
    e.routines.ResumeFrameWaits();
    e.FlushDestroyed();

    e.tweens.Advance(clock.deltaTime, clock.unscaledDeltaTime);    // 6. tweens
    e.FlushDestroyed();

    e.RunLateUpdate();                                              // 7. LateUpdate
    e.FlushDestroyed();

    e.audio->Update(clock.deltaTime, clock.unscaledDeltaTime);     // 8. render
    e.renderer->Render();

    e.routines.ResumeEndOfFrame();                                  // 9. end of frame
    e.FlushDestroyed();
    e.ProcessSceneRequests();
    e.resources.RunPendingUnloads();
}
// clang-format on

void Engine::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) RunFrame(frameSeconds);
}

// ---- phases

void EngineState::AdvanceClocks(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++clock.frameCount;
    clock.realtime += realSeconds;
    const float real = float(std::min(realSeconds, double(Time::kMaxFrameTime)));
    clock.unscaledDeltaTime = real;
    clock.unscaledTime += real;
    clock.deltaTime = real * clock.timeScale;
    clock.time += clock.deltaTime;
}

void EngineState::RunPhysics() {
    physics->BeginFrame();
    std::vector<TriggerEnter> enters;
    // A small tolerance keeps float frame times from skipping a step that is due.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-7) {
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        const size_t count = mComponents.size();
        for (size_t i = 0; i < count; ++i) {
            auto* c = static_cast<Component*>(ObjectDB::Find(mComponents[i]));
            if (c && c->mStarted && c->mEnableDelivered) c->FixedUpdate();
        }
        enters.clear();
        physics->Step(clock.fixedDeltaTime, enters);
        for (const TriggerEnter& t : enters) {
            DispatchTrigger(t.trigger, t.other);
            DispatchTrigger(t.other, t.trigger);
        }
        clock.inFixedStep = false;
        FlushDestroyed();
    }
}

void EngineState::DispatchTrigger(const Ref<Component>& self, const Ref<Component>& other) {
    Component* c = self.Get();
    if (!c || !c->mGameObject->mActiveInHierarchy) return;
    std::vector<Ref<Component>> comps;
    for (const auto& p : c->mGameObject->mComponents) comps.emplace_back(p.get());
    for (const auto& ref : comps) {
        Component* target = ref.Get();
        if (target && target->mEnableDelivered && !target->mDestroying) target->OnTriggerEnter(other);
    }
}

void EngineState::RunStart() {
    for (size_t i = 0; i < mPendingStart.size(); ++i) {  // grows while components start others
        auto* c = static_cast<Component*>(ObjectDB::Find(mPendingStart[i]));
        if (!c) continue;
        c->mStartQueued = false;
        if (c->mStarted || !c->mEnableDelivered || c->mDestroying) continue;  // queued again when enabled
        c->mStarted = true;
        c->Start();
    }
    mPendingStart.clear();
}

void EngineState::RunUpdate() {
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(ObjectDB::Find(mComponents[i]));
        if (c && c->mStarted && c->mEnableDelivered) c->Update();
    }
}

void EngineState::RunLateUpdate() {
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(ObjectDB::Find(mComponents[i]));
        if (c && c->mStarted && c->mEnableDelivered) c->LateUpdate();
    }
}

// ---- objects API

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                            bool worldPositionStays) {
    GameObject* go = original.Get();
    if (!go) {
        Log::Error("Instantiate: the original object is gone");
        return {};
    }
    return EngineState::Current().Instantiate(*go, parent.Get(), worldPositionStays);
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                            const Quaternion& rotation, const Ref<Transform>& parent) {
    Ref<GameObject> copy = Instantiate(original, parent, false);
    if (GameObject* go = copy.Get()) go->transform().SetPositionAndRotation(position, rotation);
    return copy;
}

namespace detail {
Ref<GameObject> InstantiateMapped(const Ref<GameObject>& original, const Ref<Transform>& parent,
                                  bool worldPositionStays, std::map<uint64_t, ObjectId>& idMap) {
    GameObject* go = original.Get();
    if (!go) {
        Log::Error("Instantiate: the original object is gone");
        return {};
    }
    return EngineState::Current().Instantiate(*go, parent.Get(), worldPositionStays, &idMap);
}

std::vector<GameObject*> LoadedObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    EngineState::Current().ForEachObject([&](const GameObject& go) {
        if (go.isTemplate()) return;
        if (!includeInactive && !go.activeInHierarchy()) return;
        out.push_back(const_cast<GameObject*>(&go));
    });
    return out;
}
}  // namespace detail

void Destroy(const Ref<Object>& object) {
    if (Object* o = object.Get()) EngineState::Current().QueueDestroy(*o);
}

void DestroyImmediate(const Ref<Object>& object) {
    if (Object* o = object.Get()) EngineState::Current().DestroyNow(*o);
}

void DontDestroyOnLoad(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    if (!go) return;
    Transform* root = go->transform().root().Get();
    if (root != &go->transform()) {
        Log::Warning("DontDestroyOnLoad: \"{}\" is not a root; its root \"{}\" is kept with it", go->name,
                     root->gameObject().name);
    }
    EngineState& e = EngineState::Current();
    e.SetRootScene(root->gameObject(), e.persistentScene.get());
}

}  // namespace engine
