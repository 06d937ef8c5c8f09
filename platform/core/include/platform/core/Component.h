#pragma once
// Component: the base of everything that lives on a GameObject. Write components by deriving from
// engine::Behaviour<YourType> (below), which makes them copyable by Instantiate.
//
// Callbacks, and what is guaranteed in each (all on the main thread; "enabled" below means the component's
// own flag is on and its object is active in the hierarchy):
//
//   Awake          once, when the component is created on an object that is active in the hierarchy, or at
//                  the object's first activation. For objects built by a scene builder or copied by
//                  Instantiate, after the whole scene or copy exists, so references set by the builder are
//                  already there. Runs even when the component itself is disabled. Sibling components
//                  added later by a builder's code may not exist yet: do not rely on other components here.
//   OnEnable       each time it becomes enabled (right after Awake the first time).
//   Start          once, before its first Update, in the frame's Start step, if it is enabled then. Every
//                  component of the scene exists by now and has had its Awake. Components created during
//                  the Start step (a template instantiated from another Start) start in the same step.
//   FixedUpdate    each fixed physics step (0.02 s of game time), after Start. Time reads the fixed clock.
//   OnTriggerEnter when a collider enters a trigger, right after the physics step; called on both objects'
//                  enabled components, with the other collider as argument (a Collider component of the
//                  physics module; test it with other.As<Collider>()).
//   Update         each frame, after Start.
//   LateUpdate     each frame, after every Update, the routines and the tweens.
//   OnDisable      each time it stops being enabled: own flag off, object deactivated, or before OnDestroy.
//   OnDestroy      once, when it is destroyed, if it had its Awake. Other objects may already be gone (a
//   scene
//                  being unloaded destroys its objects one root after another): test every Ref here.
//
// A component created during Update starts in the next frame's Start step; it gets no Update or LateUpdate
// in the frame it was created. Callbacks of a component that was destroyed during a step, or of one that
// became disabled, are skipped for the rest of that step.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class ObjectWorld;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is on; valid for the component's whole life.
    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    // The own flag is on and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;

    // Frame routines owned by this component (platform/routine/Routine.h; defined in platform/routine).
    // StartRoutine runs the routine at once up to its first wait and returns a handle that is none once it
    // has ended or stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // A copy of this component with the same field values, not yet on any object. Behaviour<T> writes it.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    // Copies the enabled flag only; the copy has its own identity and no lifecycle state yet.
    Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Ref<Component> other) { (void)other; }
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class ObjectWorld;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnableDelivered = false;  // OnEnable was called and no OnDisable since
    bool mStarted = false;
    bool mStartQueued = false;
    bool mDestroying = false;
    bool mDestroyQueued = false;
};

// The base to derive game components from: `class Hammer : public engine::Behaviour<Hammer> { ... };`
// It generates Clone() from the copy constructor, so Instantiate copies every field. A component that derives
// from another game component names it as the second argument:
// `class CenterWindow : public engine::Behaviour<CenterWindow, Window> { ... };`
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
