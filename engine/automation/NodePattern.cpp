// Glob matching of node paths against the chain of names from the root.
#include "engine/automation/NodePattern.h"

#include <functional>

#include "engine/core/World.h"

namespace qv {

NodePattern::NodePattern(std::string_view pattern) {
    size_t start = 0;
    while (start <= pattern.size()) {
        size_t slash = pattern.find('/', start);
        if (slash == std::string_view::npos) slash = pattern.size();
        if (slash > start) parts_.emplace_back(pattern.substr(start, slash - start));
        start = slash + 1;
    }
}

bool NodePattern::MatchParts(const std::vector<std::string>& parts, size_t pi, const std::vector<const Node*>& chain,
                             size_t ci) {
    if (pi == parts.size()) return ci == chain.size();
    if (parts[pi] == "**") {
        for (size_t skip = ci; skip <= chain.size(); ++skip)
            if (MatchParts(parts, pi + 1, chain, skip)) return true;
        return false;
    }
    if (ci == chain.size()) return false;
    if (parts[pi] != "*" && parts[pi] != chain[ci]->name()) return false;
    return MatchParts(parts, pi + 1, chain, ci + 1);
}

bool NodePattern::Matches(const Node* node) const {
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->parent()) chain.insert(chain.begin(), n);
    return MatchParts(parts_, 0, chain, 0);
}

std::vector<Node*> NodePattern::FindAll(const World& world) const {
    std::vector<Node*> found;
    if (parts_.empty()) return found;
    std::function<void(Node*)> visit = [&](Node* n) {
        if (n->IsDestroying()) return;
        if (Matches(n)) found.push_back(n);
        for (size_t i = 0; i < n->childCount(); ++i) visit(n->child(i));
    };
    world.ForEachRoot(visit);
    return found;
}

Node* NodePattern::FindFirst(const World& world) const {
    auto all = FindAll(world);
    for (Node* n : all)
        if (n->activeInHierarchy()) return n;
    return all.empty() ? nullptr : all.front();
}

Node* NodePattern::FindFirstActive(const World& world) const {
    for (Node* n : FindAll(world))
        if (n->activeInHierarchy()) return n;
    return nullptr;
}

}  // namespace qv
