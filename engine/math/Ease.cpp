// Easing curves; t is clamped to [0, 1] first so callers can pass raw ratios, and the ends map
// exactly to 0 and 1 so that a finished tween sits exactly on its end value.
#include "engine/math/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace qv {

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u;
            u -= 1;
            return -0.5f * (u * (u - 2) - 1);
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u * u;
            u -= 2;
            return 0.5f * (u * u * u + 2);
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InSine: return 1 - std::cos(t * Mathf::kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(Mathf::kPi * t) - 1);
    }
    return t;
}

}  // namespace qv
