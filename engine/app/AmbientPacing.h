// Paces a window's frames by the ambient clock while nothing else changes the picture: when every
// change of the last half second fell on a step of the ambient clock (sparks, a breathing prompt)
// and no input came, the frames between two steps would only find the picture unchanged, so the
// loop sleeps until the next step instead. Now and then one frame between steps is still run, so
// that an animation of its own that starts later is noticed and gets every frame again.
#pragma once

namespace qv {

class AmbientPacing {
public:
    // Frames in a row whose changes all fell on ambient steps before the loop wakes on the steps
    // only: half a second at 60 frames a second.
    static constexpr int kSettleFrames = 30;
    // Paced steps between two frames run between steps (a probe for other animations).
    static constexpr int kStepsBetweenProbes = 15;

    // After each frame: whether its picture changed, whether it crossed an ambient step, and
    // whether any input came before it.
    void Observe(bool changed, bool onStep, bool input);
    // True when the next frame should wait for the next ambient step rather than a frame period.
    bool paced() const { return paced_; }
    // Seconds of real time from `unscaledTime` (the clock of the frame just run) to just past the
    // next step of the ambient clock.
    static double SecondsToNextStep(double unscaledTime);

private:
    int settledFrames_ = 0;   // frames in a row with changes only on steps (and at least one)
    bool sawChange_ = false;  // a change among those frames: a still screen is not paced here
    int pacedSteps_ = 0;      // paced frames since the last probe
    bool paced_ = false;
};

}  // namespace qv
