// SDL_image, opened at run time instead of at program start (see SdlImageOnDemand.cpp).
#pragma once

namespace qv {

class SharedLibrary;

// The library behind SDL_image's functions: the application preloads it after the first frame,
// and the raster store asks whether it is open yet.
SharedLibrary& SdlImageLibrary();

}  // namespace qv
