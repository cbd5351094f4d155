// The components that each per-frame phase calls, so that a frame costs what its live
// components cost instead of a walk of the whole tree.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

class Component;
class TreeOrder;

enum class FramePhase : uint8_t { FixedUpdate, Update, LateUpdate, Count };

class PhaseLists {
public:
    // Puts `c` in, or takes it out of, every phase list according to `live` (started, enabled,
    // active and not being destroyed) and the phases its type does not override.
    void Refresh(Component* c, bool live);
    // The tree order of listed components may have changed (a node moved, a root was reordered).
    void MarkOrderChanged() { orderDirty_ = true; }

    // Drops the entries of components that left their lists. Taking out is lazy, so that
    // deactivating a big subtree stays linear; this runs before components are deleted.
    void Compact();
    // Removes `c` at once; for a component deleted outside the world's teardown.
    void Forget(Component* c);

    // The components `phase` calls, in tree order, copied into `out` so that the walk may change
    // the lists. `order` sorts them when the tree changed since the last walk.
    void Snapshot(FramePhase phase, std::vector<Component*>& out, TreeOrder& order);

private:
    void Sort(TreeOrder& order);

    std::vector<Component*> lists_[static_cast<int>(FramePhase::Count)];
    bool orderDirty_ = false;
    bool needsCompact_ = false;
};

}  // namespace qv
