// Local layout copy for template instances.
#include "game/ui/LocalLayout.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Writes the local transform through the setters, then the rectangle's five layout fields, but
// only when the source has a RectTransform. Without one the target's rectangle values stay unset
// here, and parent, children and other components are not copied.
void CopyLocalLayout(const Node& from, Node& to) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    if (auto* source = from.GetComponent<RectTransform>()) {
        auto* target = RectTransform::Of(&to);
        target->anchorMin = source->anchorMin;
        target->anchorMax = source->anchorMax;
        target->pivot = source->pivot;
        target->anchoredPosition = source->anchoredPosition;
        target->sizeDelta = source->sizeDelta;
    }
}

}  // namespace qv
