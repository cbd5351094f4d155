// Component state changes that need the world.
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

// Keeps the world's routines and phase lists in step with a component's state. Routines are
// started with the component as their owner, which lets the destructor stop them; without a
// current world it has nothing to undo and returns early.
Component::~Component() {
    World* w = World::TryCurrent();
    if (!w) return;
    w->routines().StopOwnedBy(this);
    if (phaseListed_) w->phaseLists_.Forget(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Node::NoteTreeChange();
    if (!node_) return;
    // Phases are refreshed even on an inactive node, whereas Activate and Deactivate below are
    // called only if the node is active in the hierarchy.
    if (World* world = World::TryCurrent()) world->RefreshPhases(this);
    if (!node_->activeInHierarchy() || IsDestroying()) return;
    if (enabled) World::Current().Activate(this);
    else World::Current().Deactivate(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() || IsDestroying()) {
        Log::Warning("routine", "StartRoutine on inactive component {} ignored", node_ ? node_->path() : "?");
        return 0;
    }
    return World::Current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { World::Current().routines().Stop(id); }
void Component::StopAllRoutines() { World::Current().routines().StopOwnedBy(this); }

}  // namespace qv
