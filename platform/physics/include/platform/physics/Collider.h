#pragma once
// Collider: the base of the shapes that give an object a presence in the physics world (BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider). A collider belongs to the nearest enabled Rigidbody on its
// object or above it; without one it is static and stands where its object stands.
//
// Lifetime in the world (PhysicsSimulation runs it):
//   - an enabled collider enters the world at the physics system's BeginFrame, before the frame's first fixed
//     step: one enabled during Update meets others only in the next frame's steps, and ray casts find it
//     from then on;
//   - it leaves at once when it is disabled, deactivated or destroyed, so it gives no events afterwards;
//   - its shape is built from its fields, its object's world scale and its object's layer when it enters, and
//     rebuilt at a BeginFrame that finds the scale or the layer changed. While any axis of the world scale is
//     zero (a model hidden by scaling it to nothing) it stays out of the world and comes back when it grows.
//     Changing a shape field (size, radius...) takes effect when the collider is enabled again.
//   - which body it belongs to is settled when it enters, and again when a Rigidbody on its object or above
//     enters or leaves the world; a collider on a child of its Rigidbody's object keeps the offset it had
//     from that object when it was attached.
// The tag is read from the object whenever it is asked (hit.collider->CompareTag("BreakablePart")).
//
// Copies made by Instantiate carry the same fields and enter the world on their own.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;
class PhysicsSimulation;

class Collider : public Component {
public:
    // A trigger reports enters (OnTriggerEnter on both objects' components) and pushes nothing.
    bool isTrigger = false;
    // The shape's centre in the object's local frame (scaled with the object).
    Vector3 center{0.f};

    // The Rigidbody this collider moves with: the one it belongs to in the world, or, while it is not in
    // the world, the nearest enabled one on its object or above. None for a static collider.
    Ref<Rigidbody> attachedRigidbody() const;
    // True while the world holds its shape: from the BeginFrame it entered at until it leaves (also false
    // while its object is scaled to nothing or its fields give no shape).
    bool inWorld() const;

    // "Root/Child/Object": the object's path in its hierarchy, for messages.
    std::string ObjectPath() const;

protected:
    Collider() = default;
    // Copies the fields; the copy is in no world until it is enabled.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // Fills the shape part of `desc` for an object of world scale `scale` (every axis non-zero). False when
    // the fields give no shape, with a message to log (empty when it was logged already).
    virtual bool DescribeShape(Vector3 scale, ColliderDesc& desc, std::string& error) const = 0;

private:
    friend class PhysicsSimulation;

    // Set by the simulation that holds this collider: its serial and the slot of this collider's entry.
    uint64_t mSimulation = 0;
    uint32_t mSlot = 0;
    uint64_t mQueuedIn = 0;  // serial of the simulation whose list of colliders to take in holds it
};

}  // namespace engine
