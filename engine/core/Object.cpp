// Slot table for objects: a destroyed object's slot gets a new generation, so old handles read null.
#include "engine/core/Object.h"

#include <vector>

namespace qv {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never used, so a zero handle is null
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
uint32_t g_live = 0;
}  // namespace

Object::Object() { ObjectRegistry::Register(this, slot_, generation_); }
Object::~Object() { ObjectRegistry::Unregister(slot_); }

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].object = object;
    generation = slots[slot].generation;
    ++g_live;
}

void ObjectRegistry::Unregister(uint32_t slot) {
    auto& s = Slots()[slot];
    s.object = nullptr;
    ++s.generation;
    FreeSlots().push_back(slot);
    --g_live;
}

Object* ObjectRegistry::Lookup(uint32_t slot, uint32_t generation) {
    auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

uint32_t ObjectRegistry::LiveCount() { return g_live; }

}  // namespace qv
