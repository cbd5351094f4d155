// The step of ambient animations (sparks around pictures, a breathing prompt): they change the
// picture at a lower rate than the frame rate, all on the same grid of real time, so the frames
// between two steps are unchanged and a window neither draws nor shows them.
#pragma once

#include <cmath>

#include "engine/core/Time.h"

namespace qv {

struct AmbientClock {
    // Steps a second: twice the rate at which motion starts to look stepped is not needed for
    // slow drifts and fades; half the frame rate keeps them smooth.
    static constexpr double kRate = 30;

    // True in the frames that cross a step of the grid (every frame when frames are longer).
    static bool Stepped() {
        const double now = Time::unscaledTime();
        return std::floor(now * kRate) != std::floor((now - Time::unscaledDeltaTime()) * kRate);
    }
};

}  // namespace qv
