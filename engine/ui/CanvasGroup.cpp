// Group settings collected up the tree.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"

namespace qv {
namespace {
// Walks from a node up to its root and hands each enabled CanvasGroup to a callback, with which
// the two static queries fold one setting: alphas multiply, interactable flags are and-ed. The
// node's own groups count and those being destroyed do not. A null node visits nothing, giving
// alpha 1 and interaction allowed.
template <typename Fn>
void ForEachGroupAbove(const Node* node, Fn&& fn) {
    for (const Node* n = node; n; n = n->parent())
        for (size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->component(i);
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(c)) fn(*g);
        }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1;
    ForEachGroupAbove(node, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const Node* node) {
    bool allowed = true;
    ForEachGroupAbove(node, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

void CanvasGroup::Dump(DumpFields& out) const {
    out.Add("alpha", alpha);
    out.Add("interactable", interactable);
    out.Add("blocksRaycasts", blocksRaycasts);
}

}  // namespace qv
