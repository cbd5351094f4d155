// Frame clock bookkeeping.
#include "engine/core/Time.h"

namespace qv {

void Time::BeginFrame(float unscaledDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::TakeFixedSteps(int maxSteps) {
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    constexpr double kEpsilon = 1e-7;
    int steps = 0;
    while (fixedAccumulator_ + kEpsilon >= kFixedDeltaTime && steps < maxSteps) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (steps == maxSteps && fixedAccumulator_ >= kFixedDeltaTime) fixedAccumulator_ = 0;  // drop a backlog
    return steps;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    fixedAccumulator_ = 0;
}

}  // namespace qv
