#pragma once
// Templates of EventSystem.h.

namespace engine::ui {

template <class H, class F>
bool ExecuteOn(const Ref<GameObject>& object, F&& fn) {
    GameObject* go = object.Get();
    if (!go || !go->activeInHierarchy()) return false;
    // Handlers may destroy or add components: walk a snapshot of handles.
    std::vector<Ref<Component>> components;
    for (int i = 0; i < go->componentCount(); ++i) components.push_back(go->GetComponentAt(i));
    bool any = false;
    for (const Ref<Component>& c : components) {
        Component* component = c.Get();
        if (!component || !component->isActiveAndEnabled()) continue;
        if (H* handler = dynamic_cast<H*>(component)) {
            any = true;
            fn(*handler);
        }
    }
    return any;
}

template <class H>
Ref<GameObject> FindHandlerObject(const Ref<GameObject>& start) {
    for (GameObject* go = start.Get(); go;) {
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* component = go->GetComponentAt(i).Get();
            if (component && component->isActiveAndEnabled() && dynamic_cast<H*>(component)) {
                return Ref<GameObject>(go);
            }
        }
        Transform* parent = go->transform().parent().Get();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return {};
}

}  // namespace engine::ui
