// Routines: C++20 coroutines that run over several frames, owned by a component.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) { Toggle(); co_await RealSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// Waits: NextFrame(), EndOfFrame(), Seconds(s) on game time, RealSeconds(s) on real time,
// Until(predicate), and another Routine (which starts at once and is awaited to its end).
//
// Until takes a named predicate (a local of the routine): GCC 12 destroys the temporaries of a
// co_await expression twice, so a lambda written inside the co_await, with whatever it captures,
// would be destroyed twice. A temporary predicate is refused at compile time:
//   auto loaded = [&request] { return request->isDone(); };
//   co_await Until(loaded);
// For the same reason every awaiter here is trivially destructible.
#pragma once

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace qv {

using RoutineId = uint64_t;

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, Child };

// A predicate that lives in the routine's frame, called through a plain function pointer.
struct RoutinePredicate {
    const void* target = nullptr;
    bool (*call)(const void*) = nullptr;
    bool operator()() const { return call && call(target); }
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    uint64_t frame = 0;      // NextFrame: frame count when the wait began
    double until = 0;        // GameTime / RealTime: clock value to reach
    RoutinePredicate predicate;
    RoutineId child = 0;     // Child: the routine awaited
};
static_assert(std::is_trivially_destructible_v<RoutineWait>, "awaiters must survive a double destruction");

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool finished = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        // A Routine awaited inside a routine runs as a child.
        auto await_transform(Routine child);
        template <typename Awaitable>
        Awaitable&& await_transform(Awaitable&& a) {
            return std::forward<Awaitable>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

namespace detail {
// Common awaitable: stores a wait in the promise and suspends.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
struct UntilAwaiter {
    RoutinePredicate predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) { h.promise().wait = RoutineWait{WaitKind::Until, 0, 0, predicate, 0}; }
    void await_resume() const noexcept {}
};
struct ChildAwaiter {
    RoutineId child;
    bool await_ready() const noexcept { return child == 0; }
    void await_suspend(Routine::Handle h) { h.promise().wait = RoutineWait{WaitKind::Child, 0, 0, {}, child}; }
    void await_resume() const noexcept {}
};
// Starts a child routine under the owner of the routine now running; 0 when it ended at once.
RoutineId StartChildRoutine(Routine child);
}  // namespace detail

inline auto Routine::promise_type::await_transform(Routine child) {
    return detail::ChildAwaiter{detail::StartChildRoutine(std::move(child))};
}

// Resume at the next frame's routine phase.
detail::WaitAwaiter NextFrame();
// Resume after this frame has been drawn.
detail::WaitAwaiter EndOfFrame();
// Resume once `seconds` of game time have passed (never while the time scale stays 0).
detail::WaitAwaiter Seconds(float seconds);
// Resume once `seconds` of real time have passed.
detail::WaitAwaiter RealSeconds(float seconds);
// Resume as soon as `predicate` holds, checked now and then once a frame. `predicate` must outlive
// the wait: pass a local of the routine (see the note at the top).
template <typename Predicate>
detail::UntilAwaiter Until(Predicate& predicate) {
    return {RoutinePredicate{&predicate, [](const void* p) -> bool {
                                 return static_cast<bool>((*static_cast<Predicate*>(const_cast<void*>(p)))());
                             }}};
}
template <typename Predicate>
    requires(!std::is_lvalue_reference_v<Predicate>)
detail::UntilAwaiter Until(Predicate&&) = delete;  // a temporary predicate: name it first

}  // namespace qv
