// Keys that sort components in the order of a depth-first walk of the world: scene roots, then
// persistent roots, each node's components before its children.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qv {

class Component;
class Node;

class TreeOrder {
public:
    TreeOrder(const std::vector<std::unique_ptr<Node>>& sceneRoots,
              const std::vector<std::unique_ptr<Node>>& persistentRoots)
        : sceneRoots_(sceneRoots), persistentRoots_(persistentRoots) {}

    // Fills `key` so that comparing keys compares walk positions. False when the component's
    // node is in no tree of the world (the walk would never reach it).
    bool Key(const Component* c, std::vector<uint64_t>& key);

private:
    // Position of `node` among its siblings (or among all roots), cached per parent.
    bool PositionOf(const Node* node, uint64_t& position);

    const std::vector<std::unique_ptr<Node>>& sceneRoots_;
    const std::vector<std::unique_ptr<Node>>& persistentRoots_;
    std::unordered_map<const Node*, uint64_t> positions_;
    bool rootsIndexed_ = false;
};

}  // namespace qv
