// The cell a child of a GridLayoutGroup sits in when the grid keeps only some of its cells as
// children (a recycling list): the grid places the child at this cell instead of after the
// previous active child.
#pragma once

#include "engine/core/Component.h"

namespace qv {

class GridCell : public Component {
    QV_COMPONENT(GridCell)

public:
    int index = 0;
};

}  // namespace qv
