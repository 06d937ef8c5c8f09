#pragma once
// GameObject: a named thing in a scene with a Transform and an ordered list of components.
//
// Ownership: the engine owns every GameObject; its scene decides when it goes (unloading a scene destroys
// its objects), and an object marked with DontDestroyOnLoad lives in the persistent scene. Templates
// (Resources.h) are objects in no scene: never active in the hierarchy, never updated, only copied.
// An object's scene is its root's scene.
//
// Activity: activeSelf is the object's own flag; activeInHierarchy is true when the object and all its
// ancestors are active and it is in a scene (not a template).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

struct SceneData;

// The scene of the objects that survive scene changes (DontDestroyOnLoad).
inline constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

class GameObject final : public Object {
public:
    // A new active object with a Transform, under `parent` (none: a root of the scene being built, or of the
    // active scene), keeping local values at their defaults.
    static Ref<GameObject> Create(std::string name = "GameObject", const Ref<Transform>& parent = {});
    // The same with a Transform subclass (the interface layer's RectTransform).
    template <class TTransform>
    static Ref<GameObject> CreateWith(std::string name, const Ref<Transform>& parent = {}) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        return CreateWithTransform(std::move(name), std::make_unique<TTransform>(), parent);
    }
    static Ref<GameObject> CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                               const Ref<Transform>& parent);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view value) const { return tag == value; }

    int layer() const { return mLayer; }
    void SetLayer(int layer);  // 0..31; other values are refused with an error line

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    // Activation runs Awake (first time) and OnEnable on the components of the objects that become active in
    // the hierarchy, parents before children; deactivation runs OnDisable and stops their routines.
    void SetActive(bool value);

    Transform& transform() const { return *mTransform; }
    // "" for templates; "DontDestroyOnLoad" for the persistent scene.
    const std::string& sceneName() const;
    bool isTemplate() const;

    // Adds a component (constructed from args) at the end of the list. On an object active in the hierarchy
    // it gets Awake and OnEnable at once (unless a scene or copy is being built: then after it).
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        static_assert(!std::is_base_of_v<Transform, T>, "an object's Transform is chosen when it is created");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Ref<T> ref(raw);
        AttachComponent(std::move(component));
        return ref;
    }

    // The first component of type T (the Transform included), or none.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
        }
        return out;
    }
    // This object and its descendants in hierarchy order: depth first, parent before children, children in
    // sibling order. Without includeInactive, objects whose own flag or an ancestor's (within this subtree
    // and above it) is off are skipped; scene membership does not count, so this also works on templates.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return !found.id().IsNone();
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        Walk(includeInactive, [&](const GameObject& go) {
            for (const auto& c : go.mComponents) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
            }
            return false;
        });
        return out;
    }
    // This object, then its ancestors, nearest first.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject()) {
            if (!includeInactive && !go->ActiveIgnoringScene()) continue;
            if (auto found = go->GetComponent<T>(); !found.id().IsNone()) return found;
        }
        return {};
    }

    int componentCount() const { return int(mComponents.size()); }
    Ref<Component> GetComponentAt(int index) const;

private:
    friend class ObjectWorld;
    friend class Transform;

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component);
    const GameObject* ParentObject() const;
    bool ActiveIgnoringScene() const;
    // Visits the subtree in hierarchy order until the visitor returns true.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveIgnoringScene()) return false;
        return WalkFrom(includeInactive, visit);
    }
    template <class F>
    bool WalkFrom(bool includeInactive, F& visit) const {
        if (visit(*this)) return true;
        for (Transform* child : mTransform->childrenForEngine()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.mActiveSelf) continue;
            if (go.WalkFrom(includeInactive, visit)) return true;
        }
        return false;
    }

    std::vector<std::unique_ptr<Component>> mComponents;  // mComponents[0] is the Transform
    Transform* mTransform = nullptr;
    SceneData* mScene = nullptr;  // meaningful on roots: their scene, or nullptr for templates
    size_t mListIndex = 0;        // position in the engine's object list
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroying = false;
    bool mDestroyQueued = false;
};

// ---- Component's lookups forward to its object.
template <class T>
Ref<T> Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return mGameObject->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return mGameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return mGameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
