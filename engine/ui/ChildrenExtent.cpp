// The lowest bottom edge among the top-anchored children, measured from the top.
#include "engine/ui/ChildrenExtent.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Finds how far the lowest child reaches below the top edge and adds bottomPadding; with no child
// that counts, the result is the padding alone.
float ChildrenExtent::PreferredHeightFor(float width) const {
    float bottom = 0;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        const Node* child = node()->child(i);
        if (!child->activeSelf() || child->IsDestroying()) continue;
        const RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt || rt->anchorMin.y != 1 || rt->anchorMax.y != 1) continue;  // only what hangs from the top
        float height = rt->sizeDelta.y;
        if (const auto* fitter = child->GetComponent<ContentSizeFitter>();
            fitter && fitter->verticalFit == ContentSizeFitter::Fit::PreferredSize)
            if (const LayoutElement* source = fitter->source()) {
                // Anchors take a share of the width and sizeDelta adds to it: width 400, anchors 0
                // to 1 and sizeDelta.x -40 measure the child at 360.
                const float childWidth = width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
                // A negative answer means no preference and keeps sizeDelta.y.
                if (const float preferred = source->PreferredHeightFor(childWidth); preferred >= 0) height = preferred;
            }
        // The part below the pivot is height * pivot.y: anchoredPosition.y -100, height 50 and
        // pivot.y 1 reach down to 150.
        bottom = std::max(bottom, -rt->anchoredPosition.y + height * rt->pivot.y);
    }
    return bottom + bottomPadding;
}

}  // namespace qv
