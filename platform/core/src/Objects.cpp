/*
 * Offers free functions for copying, listing and destroying objects through handles. Each resolves
 * its Ref to a pointer, deals with a handle whose object is gone, and passes the work to the
 * current ObjectWorld. Copying from a dead original logs an error and returns an empty Ref, while
 * destroying through a dead handle does nothing.
 */
#include "platform/core/Objects.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"

namespace engine {

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                            bool worldPositionStays) {
    GameObject* go = original.Get();
    if (!go) {
        Log::Error("Instantiate: the original object is gone");
        return {};
    }
    return ObjectWorld::Current().Instantiate(*go, parent.Get(), worldPositionStays);
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                            const Quaternion& rotation, const Ref<Transform>& parent) {
    Ref<GameObject> copy = Instantiate(original, parent, false);
    // The pose is set in world space after the copy has been made, so code that runs during
    // instantiation does not see it yet. The copy is looked up again because its Ref may be empty.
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
    return ObjectWorld::Current().Instantiate(*go, parent.Get(), worldPositionStays, &idMap);
}

// The pointers are not owned and stay usable only while the objects live. Templates are left out
// even when inactive objects are asked for.
std::vector<GameObject*> LoadedObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    ObjectWorld::Current().ForEachObject([&](const GameObject& go) {
        if (go.isTemplate()) return;
        if (!includeInactive && !go.activeInHierarchy()) return;
        out.push_back(const_cast<GameObject*>(&go));
    });
    return out;
}
}  // namespace detail

void Destroy(const Ref<Object>& object) {
    if (Object* o = object.Get()) ObjectWorld::Current().QueueDestroy(*o);
}

void DestroyImmediate(const Ref<Object>& object) {
    if (Object* o = object.Get()) ObjectWorld::Current().DestroyNow(*o);
}

void DontDestroyOnLoad(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    if (!go) return;
    Transform* root = go->transform().root().Get();
    if (root != &go->transform()) {
        Log::Warning("DontDestroyOnLoad: \"{}\" is not a root; its root \"{}\" is kept with it", go->name,
                     root->gameObject().name);
    }
    ObjectWorld& e = ObjectWorld::Current();
    // Scene membership is read from the root, so moving the root carries its whole hierarchy to
    // the persistent scene.
    e.SetRootScene(root->gameObject(), e.persistentScene.get());
}

}  // namespace engine
