// Routine bookkeeping: mark ended routines, destroy their frames only when none is executing.
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {

// Rethrows the exception in flight so that the handlers can tell its type. Both swallow it, so
// Resume still gets to restore depth_ and currentOwner_.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine", "routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine", "routine ended by an unknown exception");
    }
    finished = true;
}

namespace detail {
// IsDue asks for a later frame than the one stored: a wait made in frame 10 ends in frame 11, even
// if ResumeDue has yet to run in frame 10.
WaitAwaiter NextFrame() { return {RoutineWait{WaitKind::NextFrame, Time::frameCount(), 0, {}, 0}}; }
RoutineId StartChildRoutine(Routine child) {
    RoutineScheduler& s = World::Current().routines();
    // The child takes the owner of the routine being resumed, so it ends with the same component.
    return s.Start(std::move(child), s.CurrentOwner());
}
}  // namespace detail

detail::WaitAwaiter NextFrame() { return detail::NextFrame(); }
detail::WaitAwaiter EndOfFrame() { return {RoutineWait{WaitKind::EndOfFrame, 0, 0, {}, 0}}; }
detail::WaitAwaiter Seconds(float seconds) {
    return {RoutineWait{WaitKind::GameTime, 0, Time::time() + seconds, {}, 0}};
}
detail::WaitAwaiter RealSeconds(float seconds) {
    return {RoutineWait{WaitKind::RealTime, 0, Time::unscaledTime() + seconds, {}, 0}};
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = nextId_++;
    entries_.push_back(Entry{id, h, owner, Handle<Component>(const_cast<Component*>(owner)), false});
    // Runs the routine to its first wait before returning. If it ends there, IsRunning is false
    // below and the caller gets 0, which is no routine's id as nextId_ starts at 1.
    Resume(entries_.size() - 1);
    if (depth_ == 0) Sweep();
    return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Stop(RoutineId id) {
    // Only marks the entry, so a routine may stop itself: it runs on to its next suspension and a
    // later Sweep destroys it. An unknown id changes nothing.
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Null stands for routines without an owner; without this test they would all be stopped here.
    if (!owner) return;
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
    if (depth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.stopped && !e.handle.promise().finished;
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.stopped && !e.handle.promise().finished;
    }));
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return Time::frameCount() > w.frame;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::GameTime: return Time::time() + 1e-9 >= w.until;
        case WaitKind::RealTime: return Time::unscaledTime() + 1e-9 >= w.until;
        case WaitKind::Until: return w.predicate();
        // A child that finished, was stopped or is already swept counts as over, and so does id 0
        // from a child that ended at once.
        case WaitKind::Child: return !IsRunning(w.child);
    }
    return false;
}

void RoutineScheduler::Resume(size_t index) {
    Entry& e = entries_[index];
    if (e.stopped || e.handle.promise().finished) return;
    if (e.owner && !e.ownerHandle) {  // owner vanished without telling us
        e.stopped = true;
        return;
    }
    ++resumes_;
    Routine::Handle h = e.handle;  // `entries_` may grow while the routine runs
    // Resumes nest when a routine starts another, so the outer owner must come back afterwards.
    const Component* previousOwner = currentOwner_;
    currentOwner_ = e.owner;
    ++depth_;
    // The old wait is cleared before the routine runs, since the routine may set its next one
    // while it runs.
    h.promise().wait = RoutineWait{};
    h.resume();
    --depth_;
    currentOwner_ = previousOwner;
}

void RoutineScheduler::ResumeDue() {
    // A raised depth_ keeps Sweep from erasing entries, so indexes below count stay valid while
    // routines run and the vector grows.
    ++depth_;
    // Routines started during this phase already ran up to their first wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.handle.promise().finished) continue;
        if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) continue;
        if (IsDue(e)) Resume(i);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.handle.promise().finished) continue;
        if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) Resume(i);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e.stopped = true;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    // Destroying a frame runs destructors of its locals, which may stop more routines: loop.
    for (;;) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [](const Entry& e) { return e.stopped || e.handle.promise().finished; });
        if (it == entries_.end()) return;
        Routine::Handle h = it->handle;
        // The entry goes first, so destructors that call back find it gone and the frame is not
        // destroyed twice.
        entries_.erase(it);
        // Keeps Stop or Start calls made by those destructors from sweeping in turn; the loop
        // picks up what they ended.
        ++depth_;
        h.destroy();
        --depth_;
    }
}

}  // namespace qv
