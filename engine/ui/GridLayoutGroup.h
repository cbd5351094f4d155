// Places the active children with a RectTransform in a grid of fixed cells: a fixed number of
// columns, filled left to right and top to bottom from the upper edge, the block aligned
// horizontally by childAlignment. Reports its preferred size so a ContentSizeFitter (and so a
// ScrollRect) can size the content to the grid. A grid given a cellCount is sized for that many
// cells whatever children it has, and a child with a GridCell sits in that cell: a long list then
// keeps only the tiles in view as children.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/LayoutElement.h"

namespace qv {

class GridLayoutGroup : public Component, public LayoutElement {
    QV_COMPONENT(GridLayoutGroup)

public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columnCount = 1;
    Padding padding;
    Alignment childAlignment = Alignment::UpperCenter;
    // The number of cells the grid is sized for; negative: one per active child.
    int cellCount = -1;

    int ActiveChildCount() const;
    // Cells the grid is sized for: cellCount when set, else the active children.
    int SizedCellCount() const;
    // The first and one past the last cell whose row overlaps the band from `top` to `bottom`,
    // measured down from the grid's upper edge; an empty range when no row does.
    struct CellRange {
        int first = 0, end = 0;
    };
    CellRange CellsWithin(float top, float bottom) const;
    float PreferredWidth() const override;
    float PreferredHeightFor(float width) const override;

    // Sets anchors, size and position of each active child for a rectangle of `width`.
    void ArrangeChildren(float width) const;

    void Dump(DumpFields& out) const override;
};

}  // namespace qv
