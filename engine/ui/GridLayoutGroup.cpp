// Grid placement of a node's children in fixed cells.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace qv {

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->child(i);
        if (child->activeSelf() && !child->IsDestroying() && child->GetComponent<RectTransform>()) ++n;
    }
    return n;
}

float GridLayoutGroup::PreferredWidth() const {
    const int columns = std::max(1, columnCount);
    return padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeightFor(float) const {
    const int columns = std::max(1, columnCount);
    const int rows = (ActiveChildCount() + columns - 1) / columns;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren(float width) const {
    const int columns = std::max(1, columnCount);
    const float blockWidth = columns * cellSize.x + (columns - 1) * spacing.x;
    const float free = width - padding.left - padding.right - blockWidth;
    const float align = childAlignment == Alignment::UpperLeft ? 0.0f : childAlignment == Alignment::UpperRight ? 1.0f : 0.5f;
    const float startX = padding.left + free * align;
    int index = 0;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->child(i);
        if (!child->activeSelf() || child->IsDestroying()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        const int column = index % columns, row = index / columns;
        ++index;
        // Cells hang from the parent's upper-left corner; y goes down the rows.
        const float x = startX + column * (cellSize.x + spacing.x);
        const float y = padding.top + row * (cellSize.y + spacing.y);
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {x + cellSize.x * rt->pivot.x, -(y + cellSize.y * (1 - rt->pivot.y))};
    }
}

void GridLayoutGroup::Dump(DumpFields& out) const {
    out.Add("columnCount", columnCount);
    out.Add("childCount", ActiveChildCount());
}

}  // namespace qv
