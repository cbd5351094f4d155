// Prefabs: registered builders of node subtrees, instantiated by name under a parent.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Node;

class Prefabs {
public:
    // Fills `root` (already named after the prefab and placed under its parent) with its
    // children and components; local layout set here is kept as built.
    using Builder = std::function<void(Node& root)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();

    // Builds the prefab under `parent` (a new root of the current scene when null). Null, with an
    // error logged, for an unknown name: the caller decides what to do.
    static Node* Instantiate(std::string_view name, Node* parent);
};

}  // namespace qv
