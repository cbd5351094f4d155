// Keeps the running routines, resumes them when their wait is over, and ends them with their owner.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace qv {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait. `owner` may be null for a routine that lives as long as
    // the world. Returns 0 when the routine finished at once.
    RoutineId Start(Routine routine, const Component* owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;
    // How many times a routine has been resumed, ever: what ran since a moment is told by a change.
    uint64_t resumes() const { return resumes_; }

    // Frame phases: routines whose wait ended, then (after drawing) those waiting for the frame end.
    void ResumeDue();
    void ResumeEndOfFrame();
    // Ends every routine; used when the world shuts down.
    void StopAll();

    // The owner of the routine being resumed right now, for child routines.
    const Component* CurrentOwner() const { return currentOwner_; }

private:
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        const Component* owner;
        Handle<Component> ownerHandle;
        bool stopped = false;
    };
    bool IsDue(const Entry& e) const;
    void Resume(size_t index);
    void Sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    const Component* currentOwner_ = nullptr;
    uint64_t resumes_ = 0;
    int depth_ = 0;  // nesting of resumes; frames are only destroyed at depth 0
};

}  // namespace qv
