// Whether a window manager runs for a window: without one nobody answers a fullscreen request.
#pragma once

struct SDL_Window;

namespace qv::detail {

// True when a window manager looks after `sdlWindow`, or when that cannot be
// told (every system but X11 has one).
bool HasWindowManager(SDL_Window* sdlWindow);

}  // namespace qv::detail
