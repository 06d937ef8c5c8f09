#pragma once
// The engine: the object model, the frame loop and the services game code is built on. Game code includes
// this header (and the headers of the modules it uses: physics, rendering, interface, input, audio).
//
// ==== How to write a component
// ==============================================================================
//
//   #include "platform/engine/Engine.h"
//
//   namespace brittle {
//
//   class Hammer : public engine::Behaviour<Hammer> {     // Behaviour<T> makes it copyable by Instantiate
//   public:
//       float speed = 2.f;                                 // fields: set by builders, copied by Instantiate
//       engine::Ref<engine::Transform> target;             // other objects: always through Ref, never T*
//       engine::Event<> OnStrike;                          // notifications: subscribers are not copied
//
//       void Hit(engine::Vector3 point);
//
//   protected:
//       void Awake() override { mBody = GetComponent<Rigidbody>(); }   // own object only: siblings in a
//       void Start() override;                                          // scene may not exist yet
//       void Update() override {
//           if (!target) return;                           // a Ref reads as none once its object is gone
//           transform().SetPosition(target->position());
//       }
//
//   private:
//       engine::Routine Swing(engine::Vector3 point);      // a routine: member function, or a free function
//       engine::Tween mSwing;                              // taking its parameters by value; no capturing
//       engine::Ref<Rigidbody> mBody;                      // coroutine lambdas
//   };
//
//   engine::Routine Hammer::Swing(engine::Vector3 point) {
//       mSwing = engine::Tweens::Move(transform(), point, 0.15f).SetEase(engine::Ease::OutQuad);
//       co_await engine::WaitSeconds(0.15f);
//       OnStrike.Invoke();
//   }
//
//   void Hammer::Hit(engine::Vector3 point) { StartRoutine(Swing(point)); }
//
//   }  // namespace brittle
//
// Building objects (in a scene builder, a template builder or a test):
//
//   auto go = engine::GameObject::Create("Hammer", parentTransform);
//   auto hammer = go->AddComponent<Hammer>();
//   hammer->speed = 3.f;
//
// Rules that keep it safe:
//   - Keep Refs, not pointers or references, to anything but yourself; test them after every wait and in
//     OnDestroy. gameObject() and transform() are always valid on a live component.
//   - Destroy() is deferred to the end of the frame step; Instantiate'd copies get Awake at once.
//   - Lambdas given to tweens may capture the tween target's `this`; lambdas given to Events should be
//     added with an owner (Event::Add(owner, handler)) when they capture `this`.
//   - Everything runs on the main thread; there are no locks.
//
// ==== One frame (Engine::RunFrame)
// ===========================================================================
//
//   1. Clocks: real time advances by the frame time; game time by that (capped at 1/3 s) × timeScale.
//   2. Input: InputSystem::BeginFrame; then AudioSystem::BeginFrame (clip loads whose decoding finished).
//   3. Physics: PhysicsSystem::BeginFrame; then fixed steps of fixedDeltaTime (0.02 s) while the fixed
//      clock is behind game time, each: FixedUpdate of every started, enabled component; the simulation
//      step; the step's trigger-enter callbacks; a destroy flush. An object created in Update (a tap's hit
//      area, say) therefore takes part only in a later frame's physics steps.
//   4. Start: every enabled component not started yet, in the order they were enabled; components enabled
//      during this step start in it too. Destroy flush.
//   5. Update of every started, enabled component (creation order); destroy flush; then the routines:
//      finished asynchronous resource loads complete, then routines resume in start order — those waiting
//      one frame, those whose game-time or real-time wait has elapsed, those whose operation has finished.
//      Destroy flush.
//   6. Tweens: game-time tweens by deltaTime, real-time ones by unscaledDeltaTime; their callbacks run
//      here. Destroy flush.
//   7. LateUpdate (creation order); destroy flush.
//   8. Render: AudioSystem::Update (sounds and vibration patterns advance), then RenderSystem::Render.
//   9. End of frame: routines waiting for the end of the frame, in the order they began to wait; destroy
//      flush; then the scene changes due now (a plain LoadScene of this frame, an asynchronous one of an
//      earlier frame) take effect; then the asset unloads asked for with UnloadUnusedAssetsAsync.
//
// Within a step, callbacks run over a snapshot: objects created during the step wait for the next one, and
// anything destroyed or disabled during it is skipped.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Rotation.h"
#include "platform/core/Systems.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {

class EngineState;

// One engine per process at a time: the static services (Time, SceneManager, Resources, Tweens,
// Instantiate...) reach the engine that exists. Destroying it destroys every object (OnDisable and
// OnDestroy run), stops every routine and tween, and releases the systems.
class Engine {
public:
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The systems that plug into the frame; each has a do-nothing default. Passing nullptr restores it.
    void SetInput(std::unique_ptr<InputSystem> system);
    void SetPhysics(std::unique_ptr<PhysicsSystem> system);
    void SetRenderer(std::unique_ptr<RenderSystem> system);
    void SetAudio(std::unique_ptr<AudioSystem> system);
    InputSystem& input();
    PhysicsSystem& physics();
    RenderSystem& renderer();
    AudioSystem& audio();

    // Runs one frame (see the order above) whose real length was `realSeconds` (the measured time in a
    // window; the fixed step in deterministic runs).
    void RunFrame(double realSeconds);
    // The headless runner: `count` frames of a fixed length; the same inputs give the same frames.
    void RunFrames(int count, double frameSeconds = kDefaultFrameTime);

    // Asks the app's loop to end after the current frame.
    void RequestQuit();
    bool quitRequested() const;
    static bool Exists();
    static Engine& Current();

    // For the systems' own code: the system installed on the engine in use, or nullptr when there is no
    // engine. Unlike Current(), these also answer while the engine is being destroyed (its systems outlive
    // its objects, and components unhook from their systems on their way out).
    static InputSystem* InstalledInput();
    static PhysicsSystem* InstalledPhysics();
    static RenderSystem* InstalledRenderer();
    static AudioSystem* InstalledAudio();
    // Counts the engines of this process from 1 (0: none now), so a once-per-engine notice can tell a new
    // engine from the one it last spoke to (a new engine may sit at the old one's address).
    static uint64_t CurrentSerial();

    // State a subsystem above the engine keeps per engine (the render registry): made on first use, freed
    // with the engine, after its objects are gone. A fatal error when there is no engine.
    template <class T>
    static T& Extension() {
        std::shared_ptr<void>& slot = ExtensionSlot(ExtensionIndex<T>());
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    static std::shared_ptr<void>& ExtensionSlot(size_t index);
    static size_t NextExtensionIndex();
    template <class T>
    static size_t ExtensionIndex() {
        static const size_t index = NextExtensionIndex();
        return index;
    }

    std::unique_ptr<EngineState> mState;
};

}  // namespace engine
