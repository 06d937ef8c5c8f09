/*
 * Maps object ids to live objects through a table of reusable slots. An id pairs a slot index with
 * a generation, and unregistering raises the generation, so an id kept after its object has died
 * finds nothing even when the slot is in use again.
 */
#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace detail {
thread_local CloneRecorder* gCloneRecorder = nullptr;
}

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;  // the generation the next object in this slot gets
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never handed out
    std::vector<uint32_t> freeSlots;
    int live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object* ObjectDB::Find(ObjectId id) {
    const Table& t = TheTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    // After the object with id {5, 1} is unregistered, the next one in slot 5 gets {5, 2}, and
    // looking up {5, 1} gives null.
    return s.object && s.generation == id.generation ? s.object : nullptr;
}

int ObjectDB::LiveCount() {
    return TheTable().live;
}

ObjectId ObjectDB::Register(Object* object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    // The reference is taken only after emplace_back, which may move the slots.
    Slot& s = t.slots[index];
    s.object = object;
    ++t.live;
    return {index, s.generation};
}

void ObjectDB::Unregister(ObjectId id) {
    Table& t = TheTable();
    Slot& s = t.slots[id.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 means none
    t.freeSlots.push_back(id.index);
    --t.live;
}

}  // namespace engine
