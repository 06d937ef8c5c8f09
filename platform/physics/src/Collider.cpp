/*
 * Queues a collider for the physics simulation when it is enabled, takes it out when it is
 * disabled, and finds the Rigidbody that carries it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// The simulation's slot and queue marks are not copied, so a copy never passes for the original's
// entry.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

void Collider::OnEnable() {
    if (PhysicsSimulation* simulation = PhysicsSimulation::Current()) simulation->Enqueue(*this);
}

void Collider::OnDisable() {
    if (PhysicsSimulation* simulation = PhysicsSimulation::Current()) simulation->Remove(*this);
}

bool Collider::inWorld() const {
    const PhysicsSimulation* simulation = PhysicsSimulation::Current();
    return simulation && simulation->HasShape(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (const PhysicsSimulation* simulation = PhysicsSimulation::Current();
        simulation && simulation->HasShape(*this))
        return simulation->RigidbodyOf(*this);
    // Without a shape in the world the simulation has no answer, so the nearest active Rigidbody
    // counts, from the collider's own object upwards.
    for (Transform* t = &transform(); t; t = t->parent().Get()) {
        for (const Ref<Rigidbody>& r : t->gameObject().GetComponents<Rigidbody>())
            if (r->isActiveAndEnabled()) return r;
    }
    return {};
}

std::string Collider::ObjectPath() const {
    std::string path = gameObject().name;
    for (Transform* t = transform().parent().Get(); t; t = t->parent().Get())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace engine
