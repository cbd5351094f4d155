// When the window loop may sleep until the next ambient step.
#include "engine/app/AmbientPacing.h"

#include <cmath>

#include "engine/render/AmbientClock.h"

namespace qv {

void AmbientPacing::Observe(bool changed, bool onStep, bool input) {
    if (input || (changed && !onStep)) {
        // Input may start animations of every frame; a change between steps is one.
        settledFrames_ = 0;
        sawChange_ = false;
        pacedSteps_ = 0;
        paced_ = false;
        return;
    }
    ++settledFrames_;
    sawChange_ = sawChange_ || changed;
    if (settledFrames_ < kSettleFrames || !sawChange_) {
        paced_ = false;
        return;
    }
    if (paced_ && ++pacedSteps_ >= kStepsBetweenProbes) {
        pacedSteps_ = 0;
        paced_ = false;  // the next frame comes a frame period later, between two steps
        return;
    }
    paced_ = true;
}

double AmbientPacing::SecondsToNextStep(double unscaledTime) {
    // A little past the step, so that the frame's clock has surely crossed it.
    constexpr double kMargin = 0.0005;
    const double next = (std::floor(unscaledTime * AmbientClock::kRate) + 1) / AmbientClock::kRate;
    return next - unscaledTime + kMargin;
}

}  // namespace qv
