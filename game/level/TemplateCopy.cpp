// Template copies.
#include "game/level/TemplateCopy.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LocalLayout.h"

namespace qv {

// Instantiates the named prefab beside the template, then deactivates, names and places the copy.
// The template itself supplies only the parent and the layout; other changes made to it in the
// scene do not carry over.
Node* CopyTemplate(const Node* source, std::string_view prefab, std::string name) {
    if (!source || !source->parent()) {
        Log::Error("level", "template for \"{}\" has no parent to copy under", prefab);
        return nullptr;
    }
    Node* copy = Prefabs::Instantiate(prefab, source->parent());
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->SetName(std::move(name));
    CopyLocalLayout(*source, *copy);
    return copy;
}

}  // namespace qv
