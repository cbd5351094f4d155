// How often the window loop runs frames: every frame period while the picture changes; once it has
// been still for a while, every second period, then every fourth (any event still wakes the loop at
// once). A frame changed only by ambient animations on their clock's step (a flash, a breathing
// prompt) keeps the rest going, paced at the ambient clock's rate while they change it.
#pragma once

namespace qv {

class FramePacing {
public:
    enum class Frame {
        Unchanged,       // looked like the frame on screen: not drawn
        Changed,         // drawn: input, tweens, a scene change, anything not ambient
        AmbientChanged,  // drawn, changed only by ambient animations on a step of their clock
    };

    // Still frames before the loop rests (a frame every second period).
    static constexpr int kRestAfterStillFrames = 30;
    // Still for about two seconds more: a frame every fourth period. Input still wakes it at once;
    // only something that starts by itself on a still screen may start up to a period later.
    static constexpr int kDeepRestAfterStillFrames = kRestAfterStillFrames + 45;
    // Frame periods a step of the ambient clock lasts (30 steps a second at 60 frames a second).
    static constexpr int kAmbientStepPeriods = 2;

    void Record(Frame frame);
    // Frame periods from this frame to the next.
    int Periods() const;
    // Resting: any event wakes the loop at once.
    bool resting() const { return still_ >= kRestAfterStillFrames; }
    // This frame brought the screen to rest.
    bool justCameToRest() const { return still_ == kRestAfterStillFrames; }

private:
    // An ambient change this many frames ago still paces the loop (a frame woken a little early
    // may fall between two of the clock's steps and show nothing new).
    static constexpr int kAmbientFrames = 2;

    int still_ = 0;                       // frames since the last change that was not ambient
    int sinceAmbient_ = kAmbientFrames;  // frames since the last ambient change
};

}  // namespace qv
