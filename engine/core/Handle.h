// A weak reference to a node or component that reads null once the object is destroyed.
#pragma once

#include <concepts>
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
    // Only upcasts convert implicitly; a downcast goes through HandleCast, which checks the type.
    template <typename U>
        requires std::derived_from<U, T>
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

// A handle to the same object as `from` if it is alive and a U; otherwise a null handle.
template <typename U, typename T>
Handle<U> HandleCast(const Handle<T>& from) {
    return Handle<U>(dynamic_cast<U*>(from.Get()));
}

}  // namespace qv
