// Multicast events with connections that may be added or removed while the event is being raised.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

namespace detail {
struct SlotBase {
    bool connected = true;
};
}  // namespace detail

// A link between an event and one callback. Disconnecting is safe at any time, even after the
// event is gone; the callback is never called again once Disconnect returns.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    void Disconnect() {
        if (auto s = slot_.lock()) s->connected = false;
        slot_.reset();
    }
    bool IsConnected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

// Disconnects when it goes out of scope; keep these as members of the subscriber.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: built from Connect's result
    ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::exchange(o.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.Disconnect();
            connection_ = std::exchange(o.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }
    void Disconnect() { connection_.Disconnect(); }
    bool IsConnected() const { return connection_.IsConnected(); }

private:
    Connection connection_;
};

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Callback callback) {
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        state_->slots.push_back(slot);
        return Connection(slot);
    }

    // Calls every callback connected when the raise began and still connected when its turn comes.
    void Raise(Args... args) const {
        auto state = state_;  // the event may be destroyed by a callback
        ++state->raising;
        const size_t count = state->slots.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = state->slots[i];
            if (slot->connected) slot->callback(args...);
        }
        if (--state->raising == 0) Sweep(*state);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t ConnectionCount() const {
        size_t n = 0;
        for (auto& s : state_->slots) n += s->connected ? 1 : 0;
        return n;
    }
    void DisconnectAll() {
        for (auto& s : state_->slots) s->connected = false;
        if (state_->raising == 0) Sweep(*state_);
    }

private:
    struct Slot : detail::SlotBase {
        Callback callback;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int raising = 0;
    };
    static void Sweep(State& state) {
        std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace qv
