// Whether a window manager runs for a window: without one nobody answers a fullscreen request.
#pragma once

namespace qv::detail {

// True when a window manager looks after `sdlWindow` (an SDL_Window*), or when that cannot be
// told (every system but X11 has one).
bool HasWindowManager(void* sdlWindow);

}  // namespace qv::detail
