// SDL_mixer, opened at run time instead of at program start (see SdlMixerOnDemand.cpp).
#pragma once

namespace qv {

class SharedLibrary;

// The library behind the mixer's functions: the audio system preloads it and asks it why it is
// missing.
SharedLibrary& SdlMixerLibrary();

}  // namespace qv
