// Template copies.
#include "game/level/TemplateCopy.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"

namespace qv {

Node* CopyTemplate(const Node* source, std::string_view prefab, std::string name) {
    if (!source || !source->parent()) {
        Log::Error("level", "template for \"{}\" has no parent to copy under", prefab);
        return nullptr;
    }
    Node* copy = Prefabs::Instantiate(prefab, source->parent());
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->SetName(std::move(name));
    copy->SetLocalPosition(source->localPosition());
    copy->SetLocalRotation(source->localRotation());
    copy->SetLocalScale(source->localScale());
    if (auto* from = source->GetComponent<RectTransform>()) {
        auto* to = RectTransform::Of(copy);
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->anchoredPosition = from->anchoredPosition;
        to->sizeDelta = from->sizeDelta;
    }
    return copy;
}

}  // namespace qv
