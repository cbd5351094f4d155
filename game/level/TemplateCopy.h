// Copying a scene template: the prefab it was made from is instantiated under the template's
// parent with the template's local layout, named, and left inactive for the caller to activate.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class Node;

// Null (with a logged error) when the prefab is unknown or the template has no parent.
Node* CopyTemplate(const Node* source, std::string_view prefab, std::string name);

}  // namespace qv
