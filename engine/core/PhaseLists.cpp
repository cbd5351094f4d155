// Phase lists: membership kept as components change state, tree order restored before a walk.
#include "engine/core/PhaseLists.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/TreeOrder.h"

namespace qv {
namespace {
// Keeps one list of components per frame phase, driven by two bit sets on each component: member
// means the phase should call it, listed means its pointer is in the vector. Refresh updates both
// on joining but clears only member on leaving, and Compact later removes the pointer. Snapshot
// settles pending removals and order before it copies a list.
constexpr int kPhaseCount = static_cast<int>(FramePhase::Count);
// Phases 0, 1 and 2 give 1, 2 and 4, which must agree with the bits stored in skippedPhases_.
constexpr uint8_t Bit(int phase) {
    return static_cast<uint8_t>(1u << phase);
}
}  // namespace

void PhaseLists::Refresh(Component* c, bool live) {
    for (int p = 0; p < kPhaseCount; ++p) {
        const bool member = live && !(c->skippedPhases_ & Bit(p));
        if (member) {
            c->phaseMember_ |= Bit(p);
            // A component that left and came back before Compact is still in the list, so adding
            // it again would call it twice.
            if (!(c->phaseListed_ & Bit(p))) {
                c->phaseListed_ |= Bit(p);
                lists_[p].push_back(c);
                orderDirty_ = true;  // appended: its place in the walk is found before the next one
            }
        } else if (c->phaseMember_ & Bit(p)) {
            c->phaseMember_ &= static_cast<uint8_t>(~Bit(p));
            needsCompact_ = true;
        }
    }
}

void PhaseLists::Compact() {
    needsCompact_ = false;
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = lists_[p];
        std::erase_if(list, [p](Component* c) {
            if (c->phaseMember_ & Bit(p)) return false;
            c->phaseListed_ &= static_cast<uint8_t>(~Bit(p));
            return true;
        });
    }
}

void PhaseLists::Forget(Component* c) {
    for (int p = 0; p < kPhaseCount; ++p)
        if (c->phaseListed_ & Bit(p)) std::erase(lists_[p], c);
    c->phaseListed_ = c->phaseMember_ = 0;
}

void PhaseLists::Sort(TreeOrder& order) {
    // Each key is computed once per entry and then compared element by element, so the sort itself
    // does not query the tree.
    std::vector<std::pair<std::vector<uint64_t>, Component*>> keyed;
    std::vector<uint64_t> key;
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = lists_[p];
        keyed.clear();
        for (Component* c : list) {
            if (order.Key(c, key)) {
                keyed.emplace_back(key, c);
            } else {
                // Not reachable from a root: the walk would never call it.
                c->phaseMember_ &= static_cast<uint8_t>(~Bit(p));
                // Both bits are cleared along with the entry, so a later Refresh can list the
                // component again.
                c->phaseListed_ &= static_cast<uint8_t>(~Bit(p));
            }
        }
        std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        list.clear();
        for (auto& entry : keyed) list.push_back(entry.second);
    }
}

void PhaseLists::Snapshot(FramePhase phase, std::vector<Component*>& out, TreeOrder& order) {
    // Compacting first spares Sort from computing keys for entries that are about to go.
    if (needsCompact_) Compact();
    if (orderDirty_) {
        Sort(order);
        orderDirty_ = false;
    }
    const auto& list = lists_[static_cast<int>(phase)];
    out.assign(list.begin(), list.end());
}

}  // namespace qv
