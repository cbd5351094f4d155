// SDL_image opened when the first picture file is decoded, not at program start. The library and
// its decoders (libtiff with its compressors, WebP, JPEG, PNG) are ten libraries to load on the way
// to the first frame, which on a later start draws only the splash logo read back from its raster:
// the game is not linked to it, and these functions, declared by its header, open it on first use
// and call its own. Without the library every picture fails to load with the reason.
#include "engine/render/SdlImageOnDemand.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/os/SharedLibrary.h"

namespace qv {

SharedLibrary& SdlImageLibrary() {
    static SharedLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

}  // namespace qv

namespace {

using qv::SdlImageLibrary;

// SDL's error, for a call that found no function `name` in the library.
void SetMissing(const char* name) {
    SDL_SetError("%s", SdlImageLibrary().WhyMissing(name).c_str());
}

}  // namespace

// The loaders own their source when asked to, even when they cannot load from it.
extern "C" SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char* type) {
    static const auto function = SdlImageLibrary().Find<decltype(&IMG_LoadTyped_RW)>("IMG_LoadTyped_RW");
    if (function) return function(src, freesrc, type);
    if (src && freesrc) SDL_RWclose(src);
    SetMissing("IMG_LoadTyped_RW");
    return nullptr;
}

extern "C" SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    static const auto function =
        SdlImageLibrary().Find<decltype(&IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
    if (function) return function(src, width, height);
    SetMissing("IMG_LoadSizedSVG_RW");
    return nullptr;
}

extern "C" SDL_Surface* IMG_Load(const char* file) {
    static const auto function = SdlImageLibrary().Find<decltype(&IMG_Load)>("IMG_Load");
    if (function) return function(file);
    SetMissing("IMG_Load");
    return nullptr;
}

extern "C" int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    static const auto function = SdlImageLibrary().Find<decltype(&IMG_SavePNG)>("IMG_SavePNG");
    if (function) return function(surface, file);
    SetMissing("IMG_SavePNG");
    return -1;
}

extern "C" int IMG_SaveJPG(SDL_Surface* surface, const char* file, int quality) {
    static const auto function = SdlImageLibrary().Find<decltype(&IMG_SaveJPG)>("IMG_SaveJPG");
    if (function) return function(surface, file, quality);
    SetMissing("IMG_SaveJPG");
    return -1;
}

QV_FORWARD_TO_LIBRARY(SdlImageLibrary(), const SDL_version*, IMG_Linked_Version, (void), (), nullptr)
