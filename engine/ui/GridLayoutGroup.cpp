// Grid placement of a node's children in fixed cells.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/GridCell.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Measures a grid of fixed cells and writes anchors, size and position into its children. The cell
// count, either set or taken from the active children, gives a row count rounded up, which the
// preferred height and the range of cells in a band both use. Placement skips children by the same
// tests as the count, so without a set cellCount the measured height fits the cells filled. A
// column count below 1 is treated as 1, which keeps the divisions valid.
int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->child(i);
        if (child->activeSelf() && !child->IsDestroying() && child->GetComponent<RectTransform>()) ++n;
    }
    return n;
}

int GridLayoutGroup::SizedCellCount() const { return cellCount >= 0 ? cellCount : ActiveChildCount(); }

// With 10 cells in 3 columns, height 100, spacing 10 and no padding, the band 150 to 350 gives
// rows 1 to 3, so cells 3 up to 10; the short last row cuts the end from 12.
GridLayoutGroup::CellRange GridLayoutGroup::CellsWithin(float top, float bottom) const {
    const int columns = std::max(1, columnCount);
    const int cells = SizedCellCount();
    const int rows = (cells + columns - 1) / columns;
    const float pitch = cellSize.y + spacing.y;
    if (rows == 0 || pitch <= 0 || bottom < top) return {};
    // Row r covers [padding.top + r * pitch, padding.top + r * pitch + cellSize.y].
    const int firstRow = std::max(0, static_cast<int>(std::ceil((top - padding.top - cellSize.y) / pitch)));
    const int lastRow = std::min(rows - 1, static_cast<int>(std::floor((bottom - padding.top) / pitch)));
    if (lastRow < firstRow) return {};
    return {firstRow * columns, std::min(cells, (lastRow + 1) * columns)};
}

float GridLayoutGroup::PreferredWidth() const {
    const int columns = std::max(1, columnCount);
    return padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeightFor(float) const {
    const int columns = std::max(1, columnCount);
    const int rows = (SizedCellCount() + columns - 1) / columns;
    // An empty grid has no gaps, so its height is the padding alone rather than less by one
    // spacing.
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren(float width) const {
    const int columns = std::max(1, columnCount);
    const float blockWidth = columns * cellSize.x + (columns - 1) * spacing.x;
    // Negative when the block is wider than the room; centring then lets it stick out equally on
    // both sides.
    const float free = width - padding.left - padding.right - blockWidth;
    const float align = childAlignment == Alignment::UpperLeft ? 0.0f : childAlignment == Alignment::UpperRight ? 1.0f : 0.5f;
    const float startX = padding.left + free * align;
    int index = 0;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->child(i);
        if (!child->activeSelf() || child->IsDestroying()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        // A GridCell counts only while cellCount is set. Children placed by one don't advance the
        // running index.
        const GridCell* cell = cellCount >= 0 ? child->GetComponent<GridCell>() : nullptr;
        const int at = cell ? cell->index : index++;
        const int column = at % columns, row = at / columns;
        // Cells hang from the parent's upper-left corner; y goes down the rows.
        const float x = startX + column * (cellSize.x + spacing.x);
        const float y = padding.top + row * (cellSize.y + spacing.y);
        // With both anchors on one point, sizeDelta is the full size.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // The position is that of the pivot: a 100 by 100 cell at x 110, y 0 with a centred pivot
        // gets (160, -50).
        rt->anchoredPosition = {x + cellSize.x * rt->pivot.x, -(y + cellSize.y * (1 - rt->pivot.y))};
    }
}

void GridLayoutGroup::Dump(DumpFields& out) const {
    out.Add("columnCount", columnCount);
    out.Add("childCount", ActiveChildCount());
}

}  // namespace qv
