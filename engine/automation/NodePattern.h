// Node paths for automation: names from a root down joined by "/", where "*" matches any one
// name and "**" any number of names (none included).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Node;
class World;

class NodePattern {
public:
    explicit NodePattern(std::string_view pattern);

    bool Matches(const Node* node) const;
    // Every matching node in tree order (scene roots, then persistent roots).
    std::vector<Node*> FindAll(const World& world) const;
    // The first active match in tree order, else the first match, else null.
    Node* FindFirst(const World& world) const;
    // The first match that is active in the hierarchy, else null.
    Node* FindFirstActive(const World& world) const;

    bool empty() const { return parts_.empty(); }

private:
    static bool MatchParts(const std::vector<std::string>& parts, const std::vector<const Node*>& chain);
    std::vector<std::string> parts_;
};

}  // namespace qv
