/*
 * Keeps the physics world and the scene's objects in agreement. Components are queued first;
 * BeginFrame takes them in, bodies before colliders, rebuilds shapes whose scale or layer changed
 * and pushes moved transforms into the world. Step then advances the world, writes dynamic poses
 * back and reports trigger enters. Entries live in reusable slots and refer to each other by
 * index, while each component remembers its slot and the serial of the simulation holding it. A
 * collider rides the nearest Rigidbody in the world, or a static body of its own.
 */
#include "platform/physics/PhysicsSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// An object scaled below this on any axis has no shape: its colliders wait outside the world.
constexpr float kMinScale = 1e-6f;

// Starts at 1 because 0 in a component's marks means that no simulation holds or queues it.
uint64_t gNextSerial = 1;

// One flat axis is enough: (1, 0, 1) vanishes, while a mirrored (-1, 1, 1) does not.
bool Vanished(Vector3 scale) {
    return std::abs(scale.x) < kMinScale || std::abs(scale.y) < kMinScale || std::abs(scale.z) < kMinScale;
}

}  // namespace

// A slot of mBodies, free while `alive` is false. `colliders` holds indices into mColliders, and
// each of those entries names this slot in its `body`.
struct PhysicsSimulation::BodyEntry {
    BodyId id;
    Ref<Rigidbody> rigidbody;  // none: the static body of a single collider
    Ref<Transform> transform;  // the object whose world pose the body has
    // The transform's world pose when the body and the transform last agreed (synced or written back).
    Vector3 position{0.f};
    Quaternion rotation{1, 0, 0, 0};
    std::vector<uint32_t> colliders;
    bool alive = false;
    bool wasAwake =
        true;  // dynamic: moved in the last step, so the step that puts it to sleep is written too
};

// A live entry may have no body: its object has no size, its shape was refused, or its Rigidbody
// has just left. `id` and `body` are set and cleared together.
struct PhysicsSimulation::ColliderEntry {
    Ref<Collider> collider;
    ColliderId id;          // null while its object has no size
    uint32_t body = kNone;  // its body entry while in the world
    Vector3 scale{1.f};     // the object's world scale and layer it was built for
    int layer = 0;
    bool alive = false;
};

PhysicsSimulation::PhysicsSimulation() : mSerial(gNextSerial++) {}

PhysicsSimulation::~PhysicsSimulation() = default;

PhysicsSimulation* PhysicsSimulation::Current() {
    // Also while the engine is being torn down: components leave the world then.
    return dynamic_cast<PhysicsSimulation*>(Engine::InstalledPhysics());
}

// Splits a packed id: the low 32 bits are the index, the high 32 the generation, so
// 0x0000000200000005 is index 5 of generation 2. The result is empty if the object is gone or is
// no Collider.
Ref<Collider> PhysicsSimulation::ColliderOfUserId(uint64_t userId) {
    ObjectId id;
    id.index = uint32_t(userId);
    id.generation = uint32_t(userId >> 32);
    return Ref<Collider>(dynamic_cast<Collider*>(ObjectDB::Find(id)));
}

// ---- queues and removal (called from the components' OnEnable / OnDisable)

void PhysicsSimulation::Enqueue(Collider& c) {
    // The mark keeps a component from being queued twice; BeginFrame clears it when it empties the
    // queue.
    if (c.mQueuedIn == mSerial || Holds(c)) return;
    c.mQueuedIn = mSerial;
    mQueuedColliders.emplace_back(&c);
}

void PhysicsSimulation::Enqueue(Rigidbody& r) {
    if (r.mQueuedIn == mSerial || !BodyOf(r).IsNull()) return;
    r.mQueuedIn = mSerial;
    mQueuedBodies.emplace_back(&r);
}

// The serial is compared first, because a slot number given by another simulation means nothing
// here.
bool PhysicsSimulation::Holds(const Collider& c) const {
    return c.mSimulation == mSerial && c.mSlot < mColliders.size() && mColliders[c.mSlot].alive;
}

bool PhysicsSimulation::HasShape(const Collider& c) const {
    return Holds(c) && !mColliders[c.mSlot].id.IsNull();
}

// Gives a null id for a Rigidbody that is not in this world, which the other methods use as their
// membership test.
BodyId PhysicsSimulation::BodyOf(const Rigidbody& r) const {
    if (r.mSimulation != mSerial || r.mSlot >= mBodies.size() || !mBodies[r.mSlot].alive) return {};
    return mBodies[r.mSlot].id;
}

Ref<Rigidbody> PhysicsSimulation::RigidbodyOf(const Collider& c) const {
    if (!Holds(c)) return {};
    const uint32_t body = mColliders[c.mSlot].body;
    return body == kNone ? Ref<Rigidbody>() : mBodies[body].rigidbody;
}

void PhysicsSimulation::Remove(Collider& c) {
    // A collider still waiting in the queue has no entry yet. BeginFrame passes over it if it is
    // inactive by then.
    if (!Holds(c)) return;
    const uint32_t slot = c.mSlot;
    // Must come before the entry is reset, since it needs the entry's body and id.
    Detach(slot);
    std::erase(mHomeless, slot);
    mColliders[slot] = ColliderEntry{};
    mFreeColliders.push_back(slot);
    c.mSimulation = 0;
}

void PhysicsSimulation::Remove(Rigidbody& r) {
    const BodyId id = BodyOf(r);
    if (id.IsNull()) return;
    const uint32_t slot = r.mSlot;
    // Read before the body is destroyed; TakeIn starts the body with these velocities if it comes
    // back.
    if (!r.mKinematic) {  // what it was doing when it left
        r.mVelocity = mWorld.GetLinearVelocity(id);
        r.mAngularVelocity = mWorld.GetAngularVelocity(id);
    }
    BodyEntry& b = mBodies[slot];
    for (uint32_t c : b.colliders) {  // the world drops them with the body; they find a new home later
        mColliders[c].id = {};
        mColliders[c].body = kNone;
        mHomeless.push_back(c);
    }
    b.colliders.clear();
    mWorld.DestroyBody(id);
    std::erase(mFresh, slot);
    FreeBody(slot);
    r.mSimulation = 0;
}

// ---- slots

uint32_t PhysicsSimulation::NewBodySlot() {
    // mBodies may grow here, so callers take their BodyEntry reference only afterwards.
    uint32_t slot;
    if (!mFreeBodies.empty()) {
        slot = mFreeBodies.back();
        mFreeBodies.pop_back();
    } else {
        slot = uint32_t(mBodies.size());
        mBodies.emplace_back();
    }
    mBodies[slot] = BodyEntry{};
    mBodies[slot].alive = true;
    return slot;
}

// Clears the bookkeeping only; callers destroy the world's body first.
void PhysicsSimulation::FreeBody(uint32_t slot) {
    mBodies[slot] = BodyEntry{};
    mFreeBodies.push_back(slot);
}

// ---- taking in

Rigidbody* PhysicsSimulation::OwnerOf(const Collider& c) const {
    // Starts at the collider's own object. Only a Rigidbody that already has a body counts, so a
    // disabled or still queued one is passed over in favour of one further up.
    for (Transform* t = &c.transform(); t; t = t->parent().Get()) {
        GameObject& go = t->gameObject();
        for (int i = 0; i < go.componentCount(); ++i) {
            auto* r = dynamic_cast<Rigidbody*>(go.GetComponentAt(i).Get());
            if (r && !BodyOf(*r).IsNull()) return r;
        }
    }
    return nullptr;
}

void PhysicsSimulation::TakeIn(Rigidbody& r) {
    Transform& t = r.transform();
    BodyDesc desc;
    desc.type = r.mKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    desc.pose.position = t.position();
    desc.pose.rotation = t.rotation();
    desc.mass = r.mMass;
    desc.useGravity = r.mUseGravity;
    if (!r.mKinematic) {
        desc.linearVelocity = r.mVelocity;
        desc.angularVelocity = r.mAngularVelocity;
    }
    desc.userId = r.id().Packed();
    BodyResult made = mWorld.CreateBody(desc);
    // A refused body has already left the queue, so it stays out until it is enqueued again.
    if (!made.Ok()) {
        Log::Error("{}: rigid body refused: {}", t.gameObject().name, made.error);
        return;
    }
    const uint32_t slot = NewBodySlot();
    BodyEntry& b = mBodies[slot];
    b.id = made.id;
    b.rigidbody = Ref<Rigidbody>(&r);
    b.transform = Ref<Transform>(&t);
    // Noted as the agreed pose, so BeginFrame does not push it into the world a second time.
    b.position = desc.pose.position;
    b.rotation = desc.pose.rotation;
    r.mSimulation = mSerial;
    r.mSlot = slot;
    mFresh.push_back(slot);

    // Colliders below that so far stood alone or rode a Rigidbody further up now ride this one.
    for (const Ref<Collider>& ref : r.GetComponentsInChildren<Collider>(true)) {
        Collider* c = ref.Get();
        // Skips colliders not taken in yet, which find this body later, and those with a nearer
        // Rigidbody between them and this one.
        if (!c || !Holds(*c) || OwnerOf(*c) != &r) continue;
        const ColliderEntry& e = mColliders[c->mSlot];
        if (e.body != kNone && mBodies[e.body].rigidbody == Ref<Rigidbody>(&r)) continue;
        // Detaching first removes the old static body or the shape on the former Rigidbody, which
        // would otherwise stay in the world as a duplicate.
        Detach(c->mSlot);
        Attach(c->mSlot);
    }
}

void PhysicsSimulation::TakeIn(Collider& c) {
    uint32_t slot;
    if (!mFreeColliders.empty()) {
        slot = mFreeColliders.back();
        mFreeColliders.pop_back();
    } else {
        slot = uint32_t(mColliders.size());
        mColliders.emplace_back();
    }
    ColliderEntry& e = mColliders[slot];
    e = ColliderEntry{};
    e.collider = Ref<Collider>(&c);
    // The entry lives even if Attach makes no shape, so a later change of scale or layer can still
    // give it one.
    e.alive = true;
    c.mSimulation = mSerial;
    c.mSlot = slot;
    Attach(slot);
}

// Builds the entry's world collider from the component as it is now: on its Rigidbody's body, or on a
// static body of its own.
void PhysicsSimulation::Attach(uint32_t slot) {
    ColliderEntry& e = mColliders[slot];
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    // Recorded before any early return: BeginFrame then retries a refused shape only when scale or
    // layer changes, instead of failing and logging every frame.
    e.scale = t.lossyScale();
    e.layer = c.gameObject().layer();
    if (Vanished(e.scale)) return;

    ColliderDesc desc;
    std::string error;
    if (!c.DescribeShape(e.scale, desc, error)) {
        // An empty error means the component has already reported the cause itself.
        if (!error.empty()) Log::Error("{}: {}", c.ObjectPath(), error);
        return;
    }
    desc.isTrigger = c.isTrigger;
    desc.layer = uint32_t(e.layer);
    desc.userId = c.id().Packed();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 centre = c.center * e.scale;

    Rigidbody* owner = OwnerOf(c);
    uint32_t body;
    if (owner) {
        body = owner->mSlot;
        const Transform& bt = owner->transform();
        const Quaternion inverse = glm::inverse(bt.rotation());
        desc.offset.rotation = inverse * rotation;
        // The centre's world position seen from the body, in the body's axes. With no rotation, a
        // body at (1, 0, 0) and a collider at (3, 0, 0) with centre (0, 1, 0) give (2, 1, 0).
        desc.offset.position = inverse * (position + rotation * centre - bt.position());
    } else {
        BodyDesc bd;
        bd.type = BodyType::Static;
        bd.pose.position = position;
        bd.pose.rotation = rotation;
        BodyResult made = mWorld.CreateBody(bd);
        if (!made.Ok()) {
            Log::Error("{}: collider refused: {}", c.ObjectPath(), made.error);
            return;
        }
        body = NewBodySlot();
        BodyEntry& b = mBodies[body];
        b.id = made.id;
        b.transform = Ref<Transform>(const_cast<Transform*>(&t));
        b.position = position;
        b.rotation = rotation;
        // The static body has the object's own pose, so only the scaled centre remains as an
        // offset.
        desc.offset.position = centre;
    }
    ColliderResult made = mWorld.CreateCollider(mBodies[body].id, desc);
    if (!made.Ok()) {
        Log::Error("{}: collider refused: {}", c.ObjectPath(), made.error);
        // Only a body made above for this one collider goes; a Rigidbody's body stays.
        if (!owner) {
            mWorld.DestroyBody(mBodies[body].id);
            FreeBody(body);
        }
        return;
    }
    e.id = made.id;
    e.body = body;
    mBodies[body].colliders.push_back(slot);
}

void PhysicsSimulation::Detach(uint32_t slot) {
    ColliderEntry& e = mColliders[slot];
    if (e.body == kNone) return;
    BodyEntry& b = mBodies[e.body];
    std::erase(b.colliders, slot);
    // Destroying the static body takes its only collider along; on a Rigidbody's body just this
    // one shape goes, and the others stay.
    if (b.rigidbody.id().IsNone()) {  // a static collider's own body
        mWorld.DestroyBody(b.id);
        FreeBody(e.body);
    } else {
        mWorld.DestroyCollider(e.id);
    }
    e.id = {};
    e.body = kNone;
}

void PhysicsSimulation::ApplyPending(Rigidbody& r, BodyId body) {
    // Forces do not move a kinematic body, so they are dropped rather than saved up for a later
    // switch to dynamic.
    if (r.mKinematic) {
        r.mPendingForce = r.mPendingTorque = r.mPendingTorqueImpulse = Vector3(0.f);
        return;
    }
    // Zero values are skipped because the world's Add calls wake the body even for a zero force.
    if (r.mPendingForce != Vector3(0.f)) mWorld.AddForce(body, r.mPendingForce);
    if (r.mPendingTorque != Vector3(0.f)) mWorld.AddTorque(body, r.mPendingTorque);
    if (r.mPendingTorqueImpulse != Vector3(0.f)) mWorld.AddTorqueImpulse(body, r.mPendingTorqueImpulse);
    r.mPendingForce = r.mPendingTorque = r.mPendingTorqueImpulse = Vector3(0.f);
}

// ---- the frame

void PhysicsSimulation::BeginFrame() {
    if (!mScanned) {  // whatever was enabled before this simulation was installed
        mScanned = true;
        for (const Ref<Rigidbody>& r : FindObjectsOfType<Rigidbody>())
            if (r->isActiveAndEnabled()) Enqueue(*r);
        for (const Ref<Collider>& c : FindObjectsOfType<Collider>())
            if (c->isActiveAndEnabled()) Enqueue(*c);
    }

    // Bodies first, so the colliders taken in below find them.
    std::vector<Ref<Rigidbody>> bodies;
    // Swapped out first, so whatever is enqueued during the loop waits for the next frame and does
    // not change the list being walked.
    bodies.swap(mQueuedBodies);
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* r = ref.Get();
        if (!r) continue;
        r->mQueuedIn = 0;
        // Checked again, since the component may have been disabled after it was queued.
        if (r->isActiveAndEnabled() && BodyOf(*r).IsNull()) TakeIn(*r);
    }
    std::vector<uint32_t> homeless;
    homeless.swap(mHomeless);
    // TakeIn above may already have given some of these a new body, hence the check. The rest go
    // to a Rigidbody further up or get a static body.
    for (uint32_t slot : homeless)
        if (mColliders[slot].alive && mColliders[slot].body == kNone) Attach(slot);
    std::vector<Ref<Collider>> colliders;
    colliders.swap(mQueuedColliders);
    for (const Ref<Collider>& ref : colliders) {
        Collider* c = ref.Get();
        if (!c) continue;
        c->mQueuedIn = 0;
        if (c->isActiveAndEnabled() && !Holds(*c)) TakeIn(*c);
    }
    // Pending forces wait until the colliders are attached, because a torque impulse acts through
    // the inertia that the shapes give the body.
    for (uint32_t slot : mFresh) {
        BodyEntry& b = mBodies[slot];
        if (Rigidbody* r = b.rigidbody.Get()) ApplyPending(*r, b.id);
    }
    mFresh.clear();

    // Shapes follow their object's scale and layer.
    for (uint32_t slot = 0; slot < mColliders.size(); ++slot) {
        ColliderEntry& e = mColliders[slot];
        if (!e.alive) continue;
        const Collider* c = e.collider.Get();
        if (!c) continue;
        // Also brings back a collider whose object had no size: when the scale grows from 0 to 1,
        // Detach finds nothing to do and Attach builds the shape.
        if (c->transform().lossyScale() != e.scale || c->gameObject().layer() != e.layer) {
            Detach(slot);
            Attach(slot);
        }
    }

    // Bodies stand where their transforms stand.
    for (BodyEntry& b : mBodies) {
        if (!b.alive) continue;
        const Transform* t = b.transform.Get();
        if (!t) continue;
        const Vector3 position = t->position();
        const Quaternion rotation = t->rotation();
        // Compared with the last agreed pose, so what Step wrote back does not count as a move.
        // SetPose would wake a sleeping body.
        if (position == b.position && rotation == b.rotation) continue;
        mWorld.SetPose(b.id, Pose{position, rotation});
        b.position = position;
        b.rotation = rotation;
        // Makes the next Step write the pose back even if the body is asleep by then.
        b.wasAwake = true;
    }
}

void PhysicsSimulation::Step(float seconds, std::vector<TriggerEnter>& enters) {
    const auto start = std::chrono::steady_clock::now();
    mWorld.Step(seconds);
    mLastWorldStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (BodyEntry& b : mBodies) {
        // Only dynamic bodies are written back; static and kinematic ones follow their transforms
        // in BeginFrame.
        if (!b.alive || b.rigidbody.id().IsNone() || mWorld.GetType(b.id) != BodyType::Dynamic) continue;
        const bool awake = !mWorld.IsSleeping(b.id);
        if (awake || b.wasAwake) {
            if (Transform* t = b.transform.Get()) {
                const Pose pose = mWorld.GetPose(b.id);
                t->SetPositionAndRotation(pose.position, pose.rotation);
                // Read back from the transform, not copied from `pose`: passing through a parent's
                // transform may round the values, and BeginFrame's exact comparison would take the
                // difference for a move.
                b.position = t->position();
                b.rotation = t->rotation();
            }
        }
        b.wasAwake = awake;
    }

    for (const TriggerContact& contact : mWorld.GetTriggerEnters()) {
        Ref<Collider> trigger = ColliderOfUserId(contact.triggerUserId);
        Ref<Collider> other = ColliderOfUserId(contact.otherUserId);
        // Adds to what the caller's list already holds, and drops a contact if either collider no
        // longer exists.
        if (trigger && other) enters.push_back({Ref<Component>(trigger), Ref<Component>(other)});
    }
}

}  // namespace engine
