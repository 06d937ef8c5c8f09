#pragma once
// The object model of one engine: every GameObject and component, the scenes they belong to, the clocks, and
// the operations behind GameObject, Component, Transform, Time and Objects.h. The engine owns it; the layers
// that build and drive objects (scenes, resources, the engine's frame) use it. Game code never does: it uses
// GameObject, Component and Objects.h.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/core/Time.h"

namespace engine {

namespace detail {
// The fatal error of every engine service used when no engine::Engine exists.
[[noreturn]] void NoEngine();
}  // namespace detail

struct SceneData {
    std::string name;
    bool persistent = false;
};

class ObjectWorld {
public:
    // The world created last is the current one until it goes.
    ObjectWorld();
    ~ObjectWorld();
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // The world in use; a fatal error when there is no engine.
    static ObjectWorld& Current();
    static ObjectWorld* TryCurrent();

    FrameClock clock;
    std::unique_ptr<SceneData> activeScene;
    std::unique_ptr<SceneData> persistentScene;

    // Told when a component stops living or is deactivated, so what it owns above the object model (its
    // routines) stops with it; disabling a component does not stop them.
    std::function<void(ObjectId component)> onComponentStopped;

    // ---- objects
    GameObject* CreateObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> component);
    SceneData* CreationTarget() const;
    // While building a scene or a template, new roots belong to that scene (nullptr: to none).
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

    // ---- the frame's object phases (Engine.h has the order)
    void AdvanceClocks(double realSeconds);
    void RunPhysics(PhysicsSystem& physics);
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void DispatchTrigger(const Ref<Component>& self, const Ref<Component>& other);

    // Destroys every object, roots first (OnDisable and OnDestroy run); once only.
    void DestroyAll();

private:
    void StopRoutinesOf(ObjectId component);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    void Compact();
    void CopyTree(const GameObject& source, Transform* parentCopy, std::map<uint64_t, ObjectId>& idMap,
                  std::vector<GameObject*>& created);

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
