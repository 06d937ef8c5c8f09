#pragma once
// Internal: the state of one engine and the object-model operations behind GameObject, Component and the
// frame. Only engine sources and the tests include this.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/core/Time.h"
#include "platform/resources/ResourceState.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace engine {

struct SceneData {
    std::string name;
    bool persistent = false;
};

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

    FrameClock clock;
    RoutineScheduler routines{clock};
    TweenManager tweens;
    ResourceState resources;

    std::unique_ptr<InputSystem> input;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<AudioSystem> audio;

    // ---- scenes
    struct SceneRequest {
        std::string name;
        AsyncOperation operation;  // none for a plain load
        int64_t frame;
    };
    std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders;
    std::unique_ptr<SceneData> activeScene;
    std::unique_ptr<SceneData> persistentScene;
    std::vector<SceneRequest> sceneRequests;
    int sceneLoads = 0;
    bool SwitchScene(std::string_view name);
    void ProcessSceneRequests();

    // ---- objects
    GameObject* CreateObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> component);
    SceneData* CreationTarget() const;
    // While building a template, new roots belong to no scene.
    void PushTarget(SceneData* scene) { mTargets.push_back(scene); }
    void PopTarget() { mTargets.pop_back(); }

    // Callbacks wait while a scene or a copy is being built; EndDefer delivers them (outermost only).
    void BeginDefer() { ++mDeferDepth; }
    void EndDefer();
    bool deferring() const { return mDeferDepth > 0; }

    // Brings a component's Awake / OnEnable / OnDisable up to date with its flags.
    void SyncComponent(Component& c);
    // Recomputes activeInHierarchy of an object and its descendants, delivering callbacks.
    void RefreshActive(GameObject& go);
    void SetRootScene(GameObject& go, SceneData* scene);

    void QueueDestroy(Object& object);
    void DestroyNow(Object& object);
    void FlushDestroyed();

    Ref<GameObject> Instantiate(GameObject& original, Transform* parent, bool worldPositionStays,
                                std::map<uint64_t, ObjectId>* idMap = nullptr);

    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& go : mObjects) {
            if (go && !go->mDestroying) f(*go);
        }
    }
    int objectCount() const;
    // Root objects whose scene is `scene` (nullptr: templates), creation order.
    std::vector<Ref<GameObject>> RootsOf(const SceneData* scene) const;

    // ---- frame
    bool quitRequested = false;
    void AdvanceClocks(double realSeconds);
    void RunPhysics();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void DispatchTrigger(const Ref<Component>& self, const Ref<Component>& other);

    void Teardown();

    // ---- state the subsystems above the core keep per engine (the render registry): made on first use,
    // freed with the engine, after its objects are gone.
    template <class T>
    T& Extension() {
        const size_t index = ExtensionIndex<T>();
        if (index >= mExtensions.size()) mExtensions.resize(index + 1);
        std::shared_ptr<void>& slot = mExtensions[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    static size_t NextExtensionIndex();
    template <class T>
    static size_t ExtensionIndex() {
        static const size_t index = NextExtensionIndex();
        return index;
    }

    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    void Compact();
    void CopyTree(const GameObject& source, Transform* parentCopy, std::map<uint64_t, ObjectId>& idMap,
                  std::vector<GameObject*>& created);

    std::vector<std::shared_ptr<void>> mExtensions;     // by ExtensionIndex
    std::vector<std::unique_ptr<GameObject>> mObjects;  // creation order; null once freed
    std::vector<ObjectId> mComponents;                  // every component, creation order
    std::vector<ObjectId> mPendingStart;
    std::vector<ObjectId> mDestroyQueue;
    std::vector<ObjectId> mDeferred;  // objects whose callbacks wait for EndDefer
    std::vector<SceneData*> mTargets;
    int mDeferDepth = 0;
    bool mFreedSome = false;
    bool mTearingDown = false;
};

}  // namespace engine
