// Fuzzes SVG size reading and rasterising: whatever the picture declares, no side of its raster
// exceeds the cap.
#include <SDL.h>

#include "engine/render/detail/SurfaceTexture_sdl.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr int kCap = 256;  // small, so each input rasterises quickly
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string svg(qv::fuzz::Text(data, size));
    for (int longSide : {0, 48}) {
        if (SDL_Surface* surface = qv::RasteriseSvg(svg, longSide, kCap)) {
            if (surface->w > kCap || surface->h > kCap) __builtin_trap();
            SDL_FreeSurface(surface);
        }
    }
    return 0;
}
