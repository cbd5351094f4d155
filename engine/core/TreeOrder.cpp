// Walk-order keys: one element per level from the root, children after the node's components.
#include "engine/core/TreeOrder.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace qv {
namespace {
// At each level a node's own components (kind 0) come before its children (kind 1).
constexpr uint64_t kChild = uint64_t{1} << 32;
}  // namespace

bool TreeOrder::PositionOf(const Node* node, uint64_t& position) {
    auto found = positions_.find(node);
    if (found == positions_.end()) {
        // Index all siblings at once: a parent's children are usually asked for together.
        if (node->parent_) {
            const auto& siblings = node->parent_->children_;
            for (size_t i = 0; i < siblings.size(); ++i) positions_[siblings[i].get()] = kChild | i;
        } else if (!rootsIndexed_) {
            rootsIndexed_ = true;
            size_t i = 0;
            for (auto& r : sceneRoots_) positions_[r.get()] = kChild | i++;
            for (auto& r : persistentRoots_) positions_[r.get()] = kChild | i++;
        }
        found = positions_.find(node);
        if (found == positions_.end()) return false;
    }
    position = found->second;
    return true;
}

bool TreeOrder::Key(const Component* c, std::vector<uint64_t>& key) {
    key.clear();
    const Node* node = c->node();
    const auto& own = node->components_;
    auto at = std::find_if(own.begin(), own.end(), [&](auto& p) { return p.get() == c; });
    key.push_back(static_cast<uint64_t>(at - own.begin()));
    for (const Node* n = node; n; n = n->parent_) {
        uint64_t position = 0;
        if (!PositionOf(n, position)) return false;
        key.push_back(position);
    }
    std::reverse(key.begin(), key.end());
    return true;
}

}  // namespace qv
