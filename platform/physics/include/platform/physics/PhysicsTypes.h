#pragma once
// Descriptions, handles and query results of the physics world. Units: metres (scene units), seconds,
// kilograms, radians for angular velocity; y is up.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

namespace engine {

// Generational handles: a handle to a destroyed body or collider never matches a later one that reuses its
// slot, so a stale handle reads as invalid instead of reaching someone else's body. Generation 0 is none.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    bool operator==(const ColliderId&) const = default;
};

struct Pose {
    Vector3 position = Vector3(0.f);
    Quaternion rotation = Quaternion(1, 0, 0, 0);
};

enum class BodyType : uint8_t {
    Static,     // never moves by itself; moved only by setting its pose; collides with dynamic bodies
    Kinematic,  // moved only by setting its pose (a teleport); pushes dynamic bodies, is never pushed
    Dynamic,    // moved by gravity, forces, velocity and contacts
};

// How a body is made. Checked once by PhysicsWorld::CreateBody.
struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose;               // the body's origin in the world (not its centre of mass)
    float mass = 1;          // kilograms, > 0; kept while static or kinematic, used when dynamic
    bool useGravity = true;  // false: the world's gravity does not pull this body
    Vector3 linearVelocity = Vector3(0.f);   // units per second, of the centre of mass
    Vector3 angularVelocity = Vector3(0.f);  // radians per second about world axes
    float linearDamping = 0;                 // >= 0, fraction of velocity lost per second
    float angularDamping = 0.05f;            // >= 0, fraction of spin lost per second
    bool allowSleep = true;                  // a body at rest for 0.6 s sleeps until something wakes it
    bool continuousCollision = true;         // swept test so small fast dynamic bodies do not tunnel
    uint64_t userId = 0;                     // opaque to the world; the engine maps it to its component
};

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, ConvexHull };
enum class Axis : uint8_t { X, Y, Z };

// How a collider is made. Checked once by PhysicsWorld::CreateCollider.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    Vector3 halfExtents = Vector3(0.5f);  // box, each > 0
    float radius = 0.5f;                  // sphere and capsule, > 0
    float height = 2;                     // capsule, end to end with its caps; at most 2 * radius is a sphere
    Axis axis = Axis::Y;                  // capsule's long axis in the collider's frame
    std::vector<Vector3> points;          // convex hull: at least 4 points not in one plane
    Pose offset;                          // the collider's frame in its body's frame
    bool isTrigger = false;               // reports enters, never pushes or is pushed
    float friction = 0.6f;                // >= 0; two touching surfaces multiply theirs
    float restitution = 0.3f;             // 0..1 bounciness; two touching surfaces multiply theirs
    uint32_t layer = 0;                   // 0..31
    uint32_t collisionMask = 0xFFFFFFFFu;  // bit n set: meets colliders of layer n (both sides must agree)
    uint64_t userId = 0;                   // opaque to the world; the engine maps it to its component

    static ColliderDesc Box(Vector3 halfExtents);
    static ColliderDesc Sphere(float radius);
    static ColliderDesc Capsule(float radius, float height, Axis axis = Axis::Y);
    static ColliderDesc Hull(std::vector<Vector3> points);
    static ColliderDesc Hull(const MeshData& mesh);  // the hull of the mesh's positions
};

// What a creation gives back: a handle, or none and a message saying what was wrong with the description.
template <class Id>
struct Created {
    Id id;
    std::string error;
    bool Ok() const { return error.empty(); }
};
using BodyResult = Created<BodyId>;
using ColliderResult = Created<ColliderId>;

// One hit of a ray cast.
struct RayHit {
    ColliderId collider;
    BodyId body;
    uint64_t userId = 0;            // the collider's user id
    Vector3 point = Vector3(0.f);   // world point where the ray enters the collider (the origin when inside)
    Vector3 normal = Vector3(0.f);  // surface normal there; the reversed ray direction when inside
    float distance = 0;             // from the origin along the ray; 0 when the origin is inside
};

// A trigger collider began to overlap another collider during a step. Both ids were alive after that step;
// the engine delivers OnTriggerEnter to the objects of both colliders.
struct TriggerContact {
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUserId = 0;
    uint64_t otherUserId = 0;
};

}  // namespace engine
