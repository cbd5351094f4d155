// A multicast callback that any holder of a window may add handlers to, and that the window
// invokes. Handlers live as long as the callback (that is, the window); Clear drops them all.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace qv {

template <typename... Args>
class WindowCallback {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler for the window's lifetime.
    void Add(Handler handler) { (void)event_.Connect(std::move(handler)); }
    // Adds a handler that the caller can disconnect earlier.
    [[nodiscard]] Connection Connect(Handler handler) { return event_.Connect(std::move(handler)); }
    // Replaces every handler by this one.
    void Set(Handler handler) {
        Clear();
        Add(std::move(handler));
    }
    void Clear() { event_.DisconnectAll(); }
    bool HasHandlers() const { return event_.ConnectionCount() > 0; }
    size_t handlerCount() const { return event_.ConnectionCount(); }

    // Calls the handlers when there are any.
    void Invoke(Args... args) const {
        if (HasHandlers()) event_.Raise(args...);
    }

private:
    Event<Args...> event_;
};

}  // namespace qv
