// Triggers: their collision objects follow their bodies, and after each step every trigger is tested
// against what overlaps it; an overlap that began in this step is an enter.

#include <algorithm>
#include <tuple>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

// Moves trigger objects with their bodies and works out which overlaps are new after a step.
// SyncTriggers places each trigger from its body's origin, so it has to run after a pose change
// and before CollectTriggerEnters queries the world. That function runs one TriggerQuery per live
// trigger: needsCollision discards whole objects cheaply, then addSingleResult judges single
// colliders by contact point. The pairs found are compared with those kept in overlaps from the
// previous call, and the new ones go to enters, which GetTriggerEnters exposes by reference.
void PhysicsWorld::Impl::SyncTriggers(const Body& b) {
    if (b.triggers.empty()) return;
    const btTransform origin = OriginOf(b);
    for (uint32_t slot : b.triggers) {
        btCollisionObject* object = colliders[slot].triggerObject.get();
        object->setWorldTransform(origin * colliders[slot].shapeLocal);
        // The broadphase finds candidates by their stored boxes, so a stale box would hide this
        // trigger from another trigger's query.
        world.updateSingleAabb(object);
    }
}

// Trigger query after a step: every collider of another body that overlaps the trigger now.
struct PhysicsWorld::Impl::TriggerQuery : btCollisionWorld::ContactResultCallback {
    const Impl* impl = nullptr;
    const Collider* trigger = nullptr;
    const btCollisionObject* object = nullptr;
    std::vector<const Collider*>* found = nullptr;

    bool BothStatic(const Body& other) const {
        return other.type == BodyType::Static && impl->bodies[trigger->body].type == BodyType::Static;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == object) return false;
        // The user index means a collider slot on a trigger object but a body slot on a body
        // object, so the kind is checked before indexing.
        if (other->getUserIndex2() == kTriggerObject) {
            const Collider& c = impl->colliders[other->getUserIndex()];
            return c.body != trigger->body && !BothStatic(impl->bodies[c.body]);
        }
        if (other->getUserIndex2() != kBodyObject) return false;
        const uint32_t slot = uint32_t(other->getUserIndex());
        const Body& b = impl->bodies[slot];
        // layerBits and maskBits cover the whole body, so passing here is only provisional. With
        // solids on layers 2 and 5, a trigger masking only layer 5 lets the body through, and
        // addSingleResult then drops the layer 2 solid's points.
        return slot != trigger->body && !b.solids.empty() && !BothStatic(b) &&
               (trigger->mask & b.layerBits) != 0 && (b.maskBits & LayerBit(trigger->layer)) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet can report points that are still apart; a positive distance is a gap, while zero
        // counts as touching.
        if (point.getDistance() > 0) return 0;
        // Bullet may pass the two objects in either order, so the other side and its child index
        // are picked together.
        const bool triggerIsA = a->getCollisionObject() == object;
        const Collider* other = impl->ColliderOf(
            triggerIsA ? b->getCollisionObject() : a->getCollisionObject(), triggerIsA ? indexB : indexA);
        if (!other) return 0;
        if ((trigger->mask & LayerBit(other->layer)) == 0 || (other->mask & LayerBit(trigger->layer)) == 0)
            return 0;
        // Two triggers find each other twice; the older one reports the pair.
        if (other->isTrigger && other->serial < trigger->serial) return 0;
        found->push_back(other);
        return 0;
    }
};

void PhysicsWorld::Impl::CollectTriggerEnters() {
    enters.clear();
    struct Overlap {
        uint64_t triggerSerial, otherSerial;
        uint32_t trigger, other;
    };
    std::vector<Overlap> now;
    std::vector<const Collider*> found;
    for (uint32_t slot = 0; slot < colliders.size(); ++slot) {
        const Collider& c = colliders[slot];
        if (!c.alive || !c.isTrigger) continue;
        found.clear();
        TriggerQuery query;
        query.impl = this;
        query.trigger = &c;
        query.object = c.triggerObject.get();
        query.found = &found;
        world.contactTest(c.triggerObject.get(), query);
        // The slot is recovered by pointer subtraction, which requires that colliders is not
        // resized during this loop.
        for (const Collider* other : found)
            now.push_back({c.serial, other->serial, slot, uint32_t(other - colliders.data())});
    }
    // Sorting by serial makes the order independent of slot reuse, puts duplicates side by side
    // for unique, and leaves pairs sorted for the next call's binary search.
    std::sort(now.begin(), now.end(), [](const Overlap& x, const Overlap& y) {
        return std::tie(x.triggerSerial, x.otherSerial) < std::tie(y.triggerSerial, y.otherSerial);
    });
    // One pair can yield several contact points, and each of them pushed an entry.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Overlap& x, const Overlap& y) {
                              return x.triggerSerial == y.triggerSerial && x.otherSerial == y.otherSerial;
                          }),
              now.end());
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    pairs.reserve(now.size());
    for (const Overlap& o : now) {
        const std::pair key{o.triggerSerial, o.otherSerial};
        pairs.push_back(key);
        if (std::binary_search(overlaps.begin(), overlaps.end(), key)) continue;
        enters.push_back({ColliderIdOf(o.trigger), ColliderIdOf(o.other), colliders[o.trigger].userId,
                          colliders[o.other].userId});
    }
    // Lasting pairs are stored along with new ones. If overlaps held (3, 7) and now has (3, 7) and
    // (3, 9), only (3, 9) enters; a pair absent now is forgotten and can enter again.
    overlaps = std::move(pairs);
}

const std::vector<TriggerContact>& PhysicsWorld::GetTriggerEnters() const {
    return mImpl->enters;
}

}  // namespace engine
