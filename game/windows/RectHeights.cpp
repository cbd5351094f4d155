// Rectangle heights from anchors and size deltas.
#include "game/windows/RectHeights.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv::RectHeights {
namespace {

float ParentHeight(const RectTransform* rect) {
    const Node* parent = rect->node()->parent();
    if (!parent) return 0;
    if (auto* canvas = parent->GetComponent<Canvas>(); canvas && !parent->parent()) return canvas->size().y;
    if (auto* parentRect = parent->GetComponent<RectTransform>()) return GetHeight(parentRect);
    return 0;
}

}  // namespace

float GetHeight(const RectTransform* rect) {
    if (!rect) return 0;
    const Node* node = rect->node();
    if (!node->parent())  // a root canvas is as tall as the screen in its units
        if (auto* canvas = node->GetComponent<Canvas>()) return canvas->size().y;
    const float span = rect->anchorMax.y - rect->anchorMin.y;
    return span == 0 ? rect->sizeDelta.y : span * ParentHeight(rect) + rect->sizeDelta.y;
}

void SetHeight(RectTransform* rect, float height) {
    if (!rect) return;
    rect->sizeDelta.y += height - GetHeight(rect);
}

}  // namespace qv::RectHeights
