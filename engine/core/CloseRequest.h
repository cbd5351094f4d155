// Lets long work inside a frame notice that the window was asked to close, so that it stops: what
// the frame would still draw is never seen. The window loop installs a probe that looks at the
// event queue; drawing and rasterising ask between their expensive steps.
#pragma once

#include <chrono>
#include <functional>

namespace qv {

class CloseRequest {
public:
    // True when a close request waits (it is left for the loop to read).
    using Probe = std::function<bool()>;
    // How often the probe is asked: not before the frame has run `firstAfter`, then at most once
    // every `every`, so that short frames never look and long ones look a little.
    struct Pacing {
        std::chrono::microseconds firstAfter{0};
        std::chrono::microseconds every{0};
    };

    // Watches with `probe` from now on, and forgets a request seen before.
    static void Watch(Probe probe, Pacing pacing);
    // No more probe; Seen() answers false again.
    static void StopWatching();
    // A frame begins: its clock for the pacing starts.
    static void BeginFrame();
    // True once the probe has seen a close request (it stays true): the caller skips the rest of
    // its work. Cheap to ask between draws; without a probe always false.
    static bool Seen();
};

}  // namespace qv
