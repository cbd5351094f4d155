// Memory for SDL's first large buffers (the window's surface, the splash picture's texture), made
// ready on helper threads while the start-up goes on. On this kind of machine a page of fresh
// memory costs microseconds the first time it is written, so the 13 MB of the first frame's two
// buffers would otherwise cost the main thread as much as everything else it does on the way.
#pragma once

#include <cstddef>

namespace qv {

class StartupMemory {
public:
    // Allocations of SDL from this size up come from the pool while it lasts.
    static constexpr size_t kMinPooledBytes = size_t{1} << 20;
    // Room to add to the sizes of the blocks the pool is meant for: each takes a header, and SDL
    // adds its own to what it asks for.
    static constexpr size_t kBlockSlack = size_t{64} << 10;

    // Installs SDL's memory functions in front of the ones it had (which free what it allocated
    // before and take every allocation outside the pool), reserves `bytes` and starts faulting them
    // in on a few threads, chunk by chunk; a block handed out takes over the chunks under it that
    // no helper has reached, so no helper writes into memory in use. Once per process; later calls
    // do nothing.
    static void Begin(size_t bytes);
    // From now on SDL's allocations come from malloc again, and what the pool did not hand out
    // goes back to the system (waiting for the helper threads). Blocks handed out stay valid and
    // go back to the system when SDL frees them.
    static void End();

    // For tests: whether the pool hands out blocks (between Begin and End), and the bytes handed
    // out and not yet freed.
    static bool open();
    static size_t bytesInUse();
};

}  // namespace qv
