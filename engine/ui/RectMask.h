// Clips drawing and raycasts of its node's descendants to its rectangle (screen-aligned bounds).
// A ScrollRect's viewport clips without one.
#pragma once

#include "engine/core/Component.h"

namespace qv {

class RectMask : public Component {
    QV_COMPONENT(RectMask)
};

}  // namespace qv
