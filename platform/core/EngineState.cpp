/*
 * Keeps the objects and components of one engine and delivers their lifecycle callbacks. mObjects
 * owns the objects, each object owns its components, and the work lists hold ids that are looked
 * up again before use, because a callback may destroy what a list names. Activity changes go
 * through RefreshActive to SyncComponent, which compares flags with what was already delivered;
 * between BeginDefer and the outermost EndDefer, objects are queued instead. Destruction runs the
 * callbacks first, then frees, leaving null slots in mObjects that Compact later removes.
 */
#include "platform/core/EngineState.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/Log.h"

namespace engine {

namespace {
EngineState* gCurrent = nullptr;
uint64_t gEnginesMade = 0;
}  // namespace

// The subsystems are built before the body sets gCurrent, so a constructor among them that called
// Current() would not get this engine.
EngineState::EngineState()
    : serial(++gEnginesMade),
      input(std::make_unique<InputSystem>()),
      physics(std::make_unique<PhysicsSystem>()),
      renderer(std::make_unique<RenderSystem>()),
      audio(std::make_unique<AudioSystem>()),
      activeScene(std::make_unique<SceneData>(SceneData{"Untitled", false})),
      persistentScene(std::make_unique<SceneData>(SceneData{SceneManager::kPersistentSceneName, true})) {
    if (gCurrent) {
        Log::Error("Engine: a second engine was created while one exists");
        std::abort();
    }
    gCurrent = this;
}

// gCurrent stays set during Teardown because OnDisable and OnDestroy may ask for the current
// engine. It is cleared before the members themselves are destroyed.
EngineState::~EngineState() {
    Teardown();
    resources.WaitForWorkers();
    gCurrent = nullptr;
}

EngineState& EngineState::Current() {
    if (!gCurrent) {
        Log::Error("Engine: used before an engine::Engine was created");
        std::abort();
    }
    return *gCurrent;
}

EngineState* EngineState::TryCurrent() {
    return gCurrent;
}

// Indices belong to types and are shared by all engines of the process. A type first used third
// gets index 2, so an engine using just that type has two empty slots before it.
size_t EngineState::NextExtensionIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

// ---- creation

SceneData* EngineState::CreationTarget() const {
    // The innermost pushed target wins. It may be null, which marks a template root and keeps it
    // inactive in RefreshActive.
    return mTargets.empty() ? activeScene.get() : mTargets.back();
}

GameObject* EngineState::CreateObject(std::string name, std::unique_ptr<Transform> transform,
                                      Transform* parent) {
    if (parent && parent->gameObject().mDestroying) {
        Log::Warning("Engine: \"{}\" created at the top of the scene: its parent is being destroyed", name);
        parent = nullptr;
    }
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
    GameObject* go = owned.get();
    // The index must equal the object's slot in mObjects, since FreeObject finds the owner through
    // it.
    go->mListIndex = mObjects.size();
    mObjects.push_back(std::move(owned));  // the Transform has no per-frame callbacks: not in mComponents
    if (parent) {
        go->mTransform->AttachTo(parent, parent->childCount());
    } else {
        go->mScene = CreationTarget();
    }
    BeginDefer();  // a new object's callbacks come through the same path as a built scene's
    mDeferred.push_back(go->id());
    RefreshActive(*go);
    EndDefer();
    return go;
}

// The reference stays valid across the move, as only ownership changes hands. While deferring, the
// object's id is queued rather than the component's, and EndDefer then visits all its components.
void EngineState::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.mGameObject = &go;
    go.mComponents.push_back(std::move(component));
    mComponents.push_back(c.id());
    if (deferring()) {
        mDeferred.push_back(go.id());
    } else {
        SyncComponent(c);
    }
}

void EngineState::EndDefer() {
    // A callback below may itself open and close a deferral. That inner call walks the list from
    // the start and clears it; entries already served find their flags up to date, and the outer
    // loop then ends on the empty list.
    if (--mDeferDepth > 0) return;
    // Callbacks may create and defer more; take the list as it grows.
    for (size_t i = 0; i < mDeferred.size(); ++i) {
        auto* go = static_cast<GameObject*>(ObjectDB::Find(mDeferred[i]));
        if (!go || go->mDestroying) continue;
        // Callbacks may add or remove components, so ids are copied rather than iterating the live
        // vector.
        std::vector<ObjectId> comps;
        comps.reserve(go->mComponents.size());
        for (const auto& c : go->mComponents) comps.push_back(c->id());
        for (ObjectId id : comps) {
            if (auto* c = static_cast<Component*>(ObjectDB::Find(id))) SyncComponent(*c);
        }
    }
    mDeferred.clear();
}

// ---- lifecycle

void EngineState::SyncComponent(Component& c) {
    // Flags are set before each callback, so a nested call for the same component does not deliver
    // it twice.
    if (deferring() || c.mDestroying) return;
    GameObject& go = *c.mGameObject;
    const ObjectId id = c.id();
    // Awake needs an active object but not an enabled component: a disabled component on an active
    // object is awoken without OnEnable.
    if (go.mActiveInHierarchy && !c.mAwoken) {
        c.mAwoken = true;
        c.Awake();
        // Awake may have destroyed the component, so c must not be touched before this lookup.
        if (!ObjectDB::Find(id) || c.mDestroying) return;
    }
    const bool want = c.mEnabled && go.mActiveInHierarchy && c.mAwoken;
    if (want && !c.mEnableDelivered) {
        c.mEnableDelivered = true;
        // mStartQueued prevents a second entry when the component is disabled and enabled again
        // before it starts. Queuing comes before OnEnable because c may be gone afterwards.
        if (!c.mStarted && !c.mStartQueued) {
            c.mStartQueued = true;
            mPendingStart.push_back(id);
        }
        c.OnEnable();
    } else if (!want && c.mEnableDelivered) {
        c.mEnableDelivered = false;
        c.OnDisable();
    }
}

void EngineState::RefreshActive(GameObject& go) {
    if (go.mDestroying) return;
    Transform* parent = go.mTransform->mParent;
    // A child follows its parent's state, a root needs a scene. A child with mActiveSelf true
    // under an inactive parent is therefore inactive.
    const bool now =
        go.mActiveSelf && (parent ? parent->gameObject().mActiveInHierarchy : go.mScene != nullptr);
    // Descendants depend on this value alone from above, so an unchanged result ends the walk
    // here.
    if (now == go.mActiveInHierarchy) return;
    go.mActiveInHierarchy = now;
    const ObjectId id = go.id();

    std::vector<ObjectId> comps;
    comps.reserve(go.mComponents.size());
    for (const auto& c : go.mComponents) comps.push_back(c->id());
    if (!now) {
        for (ObjectId cid : comps) routines.StopAll(cid);  // deactivation stops routines; disabling does not
    }
    if (deferring()) {
        mDeferred.push_back(id);
    } else {
        for (ObjectId cid : comps) {
            if (auto* c = static_cast<Component*>(ObjectDB::Find(cid))) SyncComponent(*c);
            // A callback may have freed the object; go would dangle from here on.
            if (!ObjectDB::Find(id)) return;
        }
    }

    // Refs are taken because a child's callbacks may destroy or move its siblings.
    std::vector<Ref<GameObject>> children;
    children.reserve(go.mTransform->mChildren.size());
    for (Transform* t : go.mTransform->mChildren) children.emplace_back(&t->gameObject());
    for (const auto& child : children) {
        if (GameObject* c = child.Get()) RefreshActive(*c);
    }
}

// The scene counts for activity on roots alone. Null deactivates a root and its subtree.
void EngineState::SetRootScene(GameObject& go, SceneData* scene) {
    go.mScene = scene;
    RefreshActive(go);
}

// ---- destruction

void EngineState::QueueDestroy(Object& object) {
    // Marks the object and stores its id for FlushDestroyed, so repeated requests add one entry.
    // Transform is tested within the Component case because it is itself a component.
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->mDestroyQueued || go->mDestroying) return;
        go->mDestroyQueued = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Engine: a Transform cannot be destroyed; destroy its GameObject \"{}\"",
                       c->gameObject().name);
            return;
        }
        if (c->mDestroyQueued || c->mDestroying) return;
        c->mDestroyQueued = true;
    } else {
        return;
    }
    mDestroyQueue.push_back(object.id());
}

// Runs the callbacks and frees the object or component before returning. The null slot and stale
// ids stay until FlushDestroyed compacts.
void EngineState::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Engine: a Transform cannot be destroyed; destroy its GameObject \"{}\"",
                       c->gameObject().name);
            return;
        }
        DestroyComponentNow(*c);
    }
}

void EngineState::FlushDestroyed() {
    while (!mDestroyQueue.empty()) {
        // The swap leaves mDestroyQueue free to collect requests made by callbacks; the outer loop
        // takes them in the next round. An id whose object died with its parent finds nothing and
        // is skipped.
        std::vector<ObjectId> queue;
        queue.swap(mDestroyQueue);
        for (ObjectId id : queue) {
            if (Object* o = ObjectDB::Find(id)) DestroyNow(*o);
        }
    }
    Compact();
}

// Works in phases over the whole subtree: mark, OnDisable, OnDestroy, unlink, free. Each callback
// thus still finds the other objects of the subtree in memory.
void EngineState::DestroyObjectNow(GameObject& root) {
    if (root.mDestroying) return;
    // The subtree in hierarchy order; it stays closed while it dies (no reparenting in or out).
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject& go) -> void {
        go.mDestroying = true;
        subtree.push_back(&go);
        for (Transform* t : go.mTransform->mChildren) self(self, t->gameObject());
    };
    collect(collect, root);

    // Component Refs are used because a callback may free a component before its turn.
    std::vector<Ref<Component>> comps;
    for (GameObject* go : subtree) {
        for (const auto& c : go->mComponents) {
            c->mDestroying = true;
            routines.StopAll(c->id());
            comps.emplace_back(c.get());
        }
    }
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        if (c && c->mEnableDelivered) {
            c->mEnableDelivered = false;
            c->OnDisable();
        }
    }
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        // A component that was never active got no Awake, so it gets no OnDestroy either.
        if (c && c->mAwoken) c->OnDestroy();
    }
    if (root.mTransform->mParent) root.mTransform->Detach();
    for (GameObject* go : subtree) {  // unlink while everything is alive, then free
        for (Transform* child : go->mTransform->mChildren) child->mParent = nullptr;
        go->mTransform->mChildren.clear();
    }
    for (GameObject* go : subtree) FreeObject(*go);
}

void EngineState::DestroyComponentNow(Component& c) {
    if (c.mDestroying) return;
    c.mDestroying = true;
    const ObjectId id = c.id();
    routines.StopAll(id);
    if (c.mEnableDelivered) {
        c.mEnableDelivered = false;
        c.OnDisable();
    }
    // OnDisable may have led to the component being freed, so the lookup comes before c is read.
    // The same holds after OnDestroy.
    if (ObjectDB::Find(id) && c.mAwoken) c.OnDestroy();
    if (!ObjectDB::Find(id)) return;
    GameObject& go = *c.mGameObject;
    if (go.mDestroying) return;  // goes with its object
    auto it = std::find_if(go.mComponents.begin(), go.mComponents.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.mComponents.end()) {
        // Ownership moves to a local first, so the destructor runs after the vector has been put
        // in order.
        std::unique_ptr<Component> dying = std::move(*it);
        go.mComponents.erase(it);
        mFreedSome = true;
    }
}

// The slot is emptied, not erased, so the mListIndex of other objects stays right and loops over
// mObjects can go on. The object dies at the end of the scope.
void EngineState::FreeObject(GameObject& go) {
    std::unique_ptr<GameObject> dying = std::move(mObjects[go.mListIndex]);
    mFreedSome = true;
}

void EngineState::Compact() {
    if (!mFreedSome) return;
    mFreedSome = false;
    std::erase_if(mObjects, [](const std::unique_ptr<GameObject>& p) { return !p; });
    // Closing gaps shifts the later objects: from [A, null, C], C moves from index 2 to 1.
    for (size_t i = 0; i < mObjects.size(); ++i) mObjects[i]->mListIndex = i;
    std::erase_if(mComponents, [](ObjectId id) { return !ObjectDB::Find(id); });
}

// Returns Refs so a caller can destroy roots while going through the list.
std::vector<Ref<GameObject>> EngineState::RootsOf(const SceneData* scene) const {
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : mObjects) {
        if (go && !go->mDestroying && !go->mTransform->mParent && go->mScene == scene)
            roots.emplace_back(go.get());
    }
    return roots;
}

int EngineState::objectCount() const {
    int n = 0;
    ForEachObject([&](const GameObject&) { ++n; });
    return n;
}

// ---- copying

namespace {

// Records the Refs copied into the new components (see Object.h).
class Recorder final : public detail::CloneRecorder {
public:
    // Recorders nest: the previous one is put back when this one ends.
    Recorder() : mPrevious(detail::gCloneRecorder) { detail::gCloneRecorder = this; }
    ~Recorder() { detail::gCloneRecorder = mPrevious; }
    void Record(detail::RefBase* ref) override { mRefs.insert(ref); }
    // Drops a Ref that reports itself gone, so Remap does not write through its old address.
    void Forget(detail::RefBase* ref) override { mRefs.erase(ref); }
    // Ends recording and redirects what points into the copied hierarchy.
    void Remap(const std::map<uint64_t, ObjectId>& idMap) {
        // Recording stops first so that nothing can change mRefs while it is being walked.
        detail::gCloneRecorder = mPrevious;
        for (detail::RefBase* ref : mRefs) {
            auto it = idMap.find(detail::RefRemapper::Get(*ref).Packed());
            // A Ref to something outside the copied hierarchy has no entry and keeps its original
            // target.
            if (it != idMap.end()) detail::RefRemapper::Set(*ref, it->second);
        }
        mRefs.clear();
    }

private:
    detail::CloneRecorder* mPrevious;
    std::unordered_set<detail::RefBase*> mRefs;
};

}  // namespace

// Copies one object, then its children depth first. Nothing is activated or entered in the
// engine's component list here; Instantiate does both once the Refs are redirected.
void EngineState::CopyTree(const GameObject& source, Transform* parentCopy,
                           std::map<uint64_t, ObjectId>& idMap, std::vector<GameObject*>& created) {
    std::unique_ptr<Component> transformCopy = source.mTransform->Clone();
    std::unique_ptr<Transform> t(static_cast<Transform*>(transformCopy.release()));
    std::unique_ptr<GameObject> owned(new GameObject(source.name, std::move(t)));
    GameObject* go = owned.get();
    go->tag = source.tag;
    go->mLayer = source.mLayer;
    go->mActiveSelf = source.mActiveSelf;
    go->mListIndex = mObjects.size();
    mObjects.push_back(std::move(owned));
    created.push_back(go);
    idMap[source.id().Packed()] = go->id();
    // The Transform has its own id, so Refs to it need an entry besides the object's.
    idMap[source.mTransform->id().Packed()] = go->mTransform->id();
    if (parentCopy) go->mTransform->AttachTo(parentCopy, parentCopy->childCount());

    // Index 0 is the Transform, already copied above.
    for (size_t i = 1; i < source.mComponents.size(); ++i) {
        const Component& original = *source.mComponents[i];
        std::unique_ptr<Component> copy = original.Clone();
        copy->mGameObject = go;
        idMap[original.id().Packed()] = copy->id();
        go->mComponents.push_back(std::move(copy));
    }
    for (Transform* child : source.mTransform->mChildren)
        CopyTree(child->gameObject(), go->mTransform, idMap, created);
}

Ref<GameObject> EngineState::Instantiate(GameObject& original, Transform* parent, bool worldPositionStays,
                                         std::map<uint64_t, ObjectId>* idMapOut) {
    if (original.mDestroying) {
        Log::Error("Engine: cannot copy \"{}\": it is being destroyed", original.name);
        return {};
    }
    if (parent && parent->gameObject().mDestroying) parent = nullptr;
    std::map<uint64_t, ObjectId> idMap;
    std::vector<GameObject*> created;
    // Held until the end, so no callback sees a copy whose Refs still point at the original or
    // whose place is not yet set.
    BeginDefer();
    {
        Recorder recorder;
        // The copy's root gets no parent yet. Were it attached now to a parent inside the
        // original, the walk over children could meet the copy itself.
        CopyTree(original, nullptr, idMap, created);
        recorder.Remap(idMap);
    }
    GameObject* root = created.front();
    root->name += "(Clone)";
    for (GameObject* go : created) {
        for (const auto& c : go->mComponents) {
            if (c.get() != go->mTransform) mComponents.push_back(c->id());
        }
        mDeferred.push_back(go->id());
    }
    Transform& t = *root->mTransform;
    const Transform& src = *original.mTransform;
    if (parent) {
        // The world pose is read before attaching, which could affect it when parent lies within
        // the original's hierarchy.
        const Vector3 pos = src.position();
        const Quaternion rot = src.rotation();
        const Vector3 scale = src.lossyScale();
        t.AttachTo(parent, parent->childCount());
        if (worldPositionStays) {
            t.SetPositionAndRotation(pos, rot);
            const Vector3 ps = parent->lossyScale();
            // World scale 6 under a parent of scale 2 gives a local 3. A zero parent scale cannot
            // be divided out, so the world value is used as it is.
            t.SetLocalScale(Vector3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                    ps.y != 0 ? scale.y / ps.y : scale.y,
                                    ps.z != 0 ? scale.z / ps.z : scale.z));
        }
    } else {
        // A new root stands where the original stands in the world.
        t.mLocalPosition = src.position();
        t.mLocalRotation = src.rotation();
        t.mLocalScale = src.lossyScale();
        t.MarkWorldDirty();
        root->mScene = CreationTarget();
    }
    // The root's call already reaches its descendants; for those the later calls find no change
    // and return.
    for (GameObject* go : created) {
        if (ObjectDB::Find(go->id())) RefreshActive(*go);
    }
    // Made before EndDefer, because a callback may destroy the copy; a Ref can then be found empty
    // where a raw pointer would dangle.
    Ref<GameObject> result(root);
    if (idMapOut) *idMapOut = std::move(idMap);
    EndDefer();
    return result;
}

// ---- teardown

void EngineState::Teardown() {
    // An explicit call followed by the destructor tears down once.
    if (mTearingDown) return;
    mTearingDown = true;
    routines.StopEverything();
    tweens.KillAll();
    // Destroy roots until none is left (OnDestroy may create objects; they go too).
    for (int pass = 0; pass < 16; ++pass) {
        // Roots are collected first because destroying them can grow mObjects.
        std::vector<Ref<GameObject>> roots;
        for (const auto& go : mObjects) {
            if (go && !go->mDestroying && !go->mTransform->mParent) roots.emplace_back(go.get());
        }
        if (roots.empty()) break;
        for (const auto& r : roots) {
            if (GameObject* go = r.Get()) DestroyObjectNow(*go);
        }
        FlushDestroyed();
    }
    mObjects.clear();
    mComponents.clear();
    // OnDisable and OnDestroy may have started routines or tweens since the first stop.
    routines.StopEverything();
    tweens.KillAll();
}

}  // namespace engine
