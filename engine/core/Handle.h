// A weak reference to a node or component that reads null once the object is destroyed.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace qv {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: allows `Handle<T> h = nullptr`
    Handle(T* object) {        // NOLINT: handles are taken from raw pointers all the time
        if (object) {
            slot_ = object->slot();
            generation_ = object->generation();
        }
    }
    template <typename U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}  // NOLINT: upcast

    T* Get() const { return static_cast<T*>(ObjectRegistry::Lookup(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Same object, whether or not it is still alive.
    bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    void Reset() { slot_ = generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace qv
