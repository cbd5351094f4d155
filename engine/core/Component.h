// Behaviour attached to a node. The world calls the lifecycle hooks in a fixed order:
// Awake (when the node is first active), OnEnable, Start (before the first Update),
// FixedUpdate / Update / LateUpdate every frame while enabled and active, OnDisable, OnDestroy.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qv {

class Node;
class DumpFields;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Runs the routine until its first wait, then resumes it every frame it is due. The routine
    // ends when this component is destroyed or disabled, or its node becomes inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A tag a subsystem keeps on the component to recognise its kind without a cast each frame
    // (the layout's role of it); 0 until set. A component's type never changes, so neither does it.
    uint8_t cachedRole() const { return cachedRole_; }
    void SetCachedRole(uint8_t role) const { cachedRole_ = role; }

    // Name shown by the automation dump; set by QV_COMPONENT.
    virtual std::string_view TypeName() const { return "Component"; }
    // Fields worth showing in the automation dump.
    virtual void Dump(DumpFields&) const {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The world calls a component only for the per-frame phases its type overrides (see
    // Node::AddComponent), so a frame costs what the components with work to do cost.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class World;
    friend class PhaseLists;
    // One bit per frame phase, in the order of FramePhase.
    static constexpr uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool tornDown_ = false;       // OnDestroy delivered
    uint8_t skippedPhases_ = 0;   // phases its type does not override
    uint8_t phaseMember_ = 0;     // phases the world calls this component in
    uint8_t phaseListed_ = 0;     // phases whose list holds an entry for this component
    mutable uint8_t cachedRole_ = 0;
};

}  // namespace qv

// Declares a component's dump name: QV_COMPONENT(LevelImage)
#define QV_COMPONENT(Name) \
public:                    \
    std::string_view TypeName() const override { return #Name; }
