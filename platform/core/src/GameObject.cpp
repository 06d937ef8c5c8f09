/*
 * Holds a named object that owns its components, beginning with the Transform it is built around.
 * Parent links live in the Transforms, so questions about scene or activity are answered by
 * walking up them. Creation, component attachment and the effects of an activity change are handed
 * to the current ObjectWorld.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectWorld.h"

namespace engine {

// The transform must not be null: it is dereferenced here, and the raw pointer has to be taken
// before ownership moves into the list.
GameObject::GameObject(std::string name_, std::unique_ptr<Transform> transform) : name(std::move(name_)) {
    mTransform = transform.get();
    mTransform->mGameObject = this;
    mComponents.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition, the Transform last.
    while (!mComponents.empty()) mComponents.pop_back();
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<Transform>& parent) {
    return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

Ref<GameObject> GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                                const Ref<Transform>& parent) {
    // Replaces a null transform, which the constructor could not accept.
    if (!transform) transform = std::make_unique<Transform>();
    return Ref<GameObject>(
        ObjectWorld::Current().CreateObject(std::move(name), std::move(transform), parent.Get()));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject \"{}\": layer {} is outside 0..31; kept {}", name, layer, mLayer);
        return;
    }
    mLayer = layer;
}

void GameObject::SetActive(bool value) {
    // Setting the same value again returns early, so the world is not asked to refresh.
    if (mActiveSelf == value) return;
    mActiveSelf = value;
    ObjectWorld::Current().RefreshActive(*this);
}

// Only the root's scene pointer counts, so a child's own mScene is not consulted. The static empty
// string keeps the returned reference valid when there is no scene.
const std::string& GameObject::sceneName() const {
    static const std::string kNone;
    const GameObject* root = this;
    while (root->mTransform->mParent) root = &root->mTransform->mParent->gameObject();
    return root->mScene ? root->mScene->name : kNone;
}

// An object is a template when the root of its hierarchy belongs to no scene.
bool GameObject::isTemplate() const {
    const GameObject* root = this;
    while (root->mTransform->mParent) root = &root->mTransform->mParent->gameObject();
    return root->mScene == nullptr;
}

Ref<Component> GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= int(mComponents.size())) return {};
    return Ref<Component>(mComponents[size_t(index)].get());
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // On this early return the unique_ptr still owns the component, so it is freed rather than
    // leaked.
    if (mDestroying) {
        Log::Warning("GameObject \"{}\": component not added, the object is being destroyed", name);
        return;
    }
    ObjectWorld::Current().AttachComponent(*this, std::move(component));
}

const GameObject* GameObject::ParentObject() const {
    return mTransform->mParent ? &mTransform->mParent->gameObject() : nullptr;
}

// One inactive ancestor is enough to make the result false, whatever this object's own flag says.
bool GameObject::ActiveIgnoringScene() const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!go->mActiveSelf) return false;
    }
    return true;
}

}  // namespace engine
