// Settings shared by a subtree: alpha multiplies down the tree, and a group can make its
// buttons non-interactable or let raycasts pass through it.
#pragma once

#include "engine/core/Component.h"

namespace qv {

class Node;

class CanvasGroup : public Component {
    QV_COMPONENT(CanvasGroup)

public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of every enabled group on `node` and its ancestors.
    static float EffectiveAlpha(const Node* node);
    // False when an enabled group on `node` or an ancestor is not interactable.
    static bool GroupsAllowInteraction(const Node* node);

    void Dump(DumpFields& out) const override;
};

}  // namespace qv
