// Easing curves (the standard Penner set) mapping progress t in [0, 1] to eased progress.
#pragma once

namespace qv {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InSine, OutSine, InOutSine };

float Evaluate(Ease ease, float t);

}  // namespace qv
