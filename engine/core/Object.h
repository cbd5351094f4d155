// Base of every engine object that handles can refer to: nodes and components.
#pragma once

#include <cstdint>

namespace qv {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // True once Destroy was called; the object itself goes away at the end of the frame.
    bool IsDestroying() const { return destroying_; }

private:
    friend class World;
    friend class Node;
    uint32_t slot_;
    uint32_t generation_;
    bool destroying_ = false;
};

// The registry behind handles: a slot table with a generation per slot.
class ObjectRegistry {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static uint32_t LiveCount();

private:
    friend class Object;
    static void Register(Object* object, uint32_t& slot, uint32_t& generation);
    static void Unregister(uint32_t slot);
};

}  // namespace qv
