// Sizes its rectangle to the preferred size of a LayoutElement on the same node (a
// GridLayoutGroup or a Text), horizontally, vertically or both.
#pragma once

#include "engine/core/Component.h"

namespace qv {

class LayoutElement;

class ContentSizeFitter : public Component {
    QV_COMPONENT(ContentSizeFitter)

public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::PreferredSize;

    LayoutElement* source() const;
    void Dump(DumpFields& out) const override;
};

}  // namespace qv
