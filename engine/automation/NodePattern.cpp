// Glob matching of node paths against the chain of names from the root.
#include "engine/automation/NodePattern.h"

#include <algorithm>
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

bool NodePattern::MatchParts(const std::vector<std::string>& parts, const std::vector<const Node*>& chain) {
    // The set of pattern positions reachable after each name of the chain, in one pass over the
    // chain: time grows with names times parts, however many "**" the pattern holds (trying every
    // split of the chain for each "**" in turn grows exponentially with their number).
    const size_t count = parts.size();
    std::vector<char> reached(count + 1, 0), next(count + 1, 0);
    auto skipAnyNames = [&](std::vector<char>& states) {
        for (size_t p = 0; p < count; ++p)
            if (states[p] && parts[p] == "**") states[p + 1] = 1;
    };
    reached[0] = 1;
    skipAnyNames(reached);
    for (const Node* node : chain) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t p = 0; p < count; ++p) {
            if (!reached[p]) continue;
            if (parts[p] == "**") {
                next[p] = 1;  // the name is one of those "**" stands for
            } else if (parts[p] == "*" || parts[p] == node->name()) {
                next[p + 1] = 1;
            } else {
                continue;
            }
            any = true;
        }
        if (!any) return false;
        skipAnyNames(next);
        reached.swap(next);
    }
    return reached[count] != 0;
}

bool NodePattern::Matches(const Node* node) const {
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->parent()) chain.insert(chain.begin(), n);
    return MatchParts(parts_, chain);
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
