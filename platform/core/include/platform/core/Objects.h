#pragma once
// Creating, copying, finding and destroying scene objects.

#include <map>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

// Deep-copies an object with its children and components, inactive ones included; templates (objects in
// no scene, Resources.h) are copied the same way. The copy's root is named original + "(Clone)".
//   parent none:  the copy is a root of the active scene (or of the scene being built), standing where the
//                 original stands in the world.
//   parent given: the copy becomes its last child; with worldPositionStays it keeps the original's world
//                 position, rotation and scale, otherwise the original's local values.
// Every Ref inside the copied components that pointed into the copied hierarchy (objects, transforms,
// components; also Refs in std::vector, std::array and other members) is redirected to the copy's
// counterpart; Refs to anything outside are kept. Events are copied empty; Tween and RoutineHandle members
// are copied as none.
// Awake and OnEnable run on the copy's active components before Instantiate returns (in hierarchy order),
// after the whole copy exists; Start comes in the next Start step (the current one, when called during
// Start). Copying an inactive source keeps the copy inactive until SetActive(true).
// Returns none (with an error line) when the original is gone.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent = {},
                            bool worldPositionStays = false);
// The same, then places the copy at a world position and rotation.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                            const Quaternion& rotation, const Ref<Transform>& parent = {});

namespace detail {
Ref<GameObject> InstantiateMapped(const Ref<GameObject>& original, const Ref<Transform>& parent,
                                  bool worldPositionStays, std::map<uint64_t, ObjectId>& idMap);
}

// Copying through a component copies its whole object and returns the copy's counterpart of it.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = {},
                   bool worldPositionStays = false) {
    T* c = original.Get();
    if (!c) {
        Instantiate(Ref<GameObject>(), parent, worldPositionStays);  // the error line
        return {};
    }
    std::map<uint64_t, ObjectId> idMap;
    detail::InstantiateMapped(Ref<GameObject>(c->gameObject()), parent, worldPositionStays, idMap);
    auto it = idMap.find(original.id().Packed());
    return it == idMap.end() ? Ref<T>() : Ref<T>(static_cast<T*>(ObjectDB::Find(it->second)));
}

// Destroys an object (with its children) or a component at the end of the current frame step (the flush
// points are listed in Engine.h): OnDisable, then OnDestroy, then its Refs read none. Until then it goes on
// living normally. Destroying twice, or destroying none, does nothing. A Transform cannot be destroyed on
// its own.
void Destroy(const Ref<Object>& object);
// At once. For builders, tools and tests: never destroy an object whose callback is running.
void DestroyImmediate(const Ref<Object>& object);

// Moves the object's root into the persistent scene: it survives scene changes. On a non-root object the
// whole root goes (with a warning).
void DontDestroyOnLoad(const Ref<GameObject>& object);

// Every component of type T on objects of the loaded scenes (active scene and persistent scene), in object
// creation order. Without includeInactive only objects active in the hierarchy count (disabled components
// on them do). Templates never count.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? Ref<T>() : all.front();
}

namespace detail {
// The live objects of the loaded scenes, creation order.
std::vector<GameObject*> LoadedObjects(bool includeInactive);
}  // namespace detail

template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> out;
    for (GameObject* go : detail::LoadedObjects(includeInactive)) {
        for (int i = 0; i < go->componentCount(); ++i) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out.emplace_back(go);
                break;
            } else if (auto* t = dynamic_cast<T*>(go->GetComponentAt(i).Get())) {
                out.emplace_back(t);
            }
        }
    }
    return out;
}

}  // namespace engine
