// A layout element whose preferred height holds every active top-anchored child, as each is
// placed and sized (a child with a content size fitter at the size it asks for). With a
// ContentSizeFitter it sizes a scroll view's content whose parts are placed one under another.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"

namespace qv {

class ChildrenExtent : public Component, public LayoutElement {
    QV_COMPONENT(ChildrenExtent)

public:
    float bottomPadding = 0;

    float PreferredWidth() const override { return -1; }
    float PreferredHeightFor(float width) const override;
};

}  // namespace qv
