// Canvas scaling: Unity's "scale with screen size" in its match-width-or-height mode.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/math/Mathf.h"

namespace qv {

// Blends the width and height ratios as logarithms, which gives their weighted geometric mean:
// 2160x1920 against 1080x1920 has ratios 2 and 1, and a match of 0.5 yields about 1.41. A size
// that is not positive returns 1 before any division or logarithm.
float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    const float logWidth = std::log(screen.x / referenceResolution.x);
    const float logHeight = std::log(screen.y / referenceResolution.y);
    return std::exp(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

void Canvas::Dump(DumpFields& out) const {
    out.Add("sortingOrder", sortingOrder);
    out.Add("scaleFactor", scaleFactor_);
}

}  // namespace qv
