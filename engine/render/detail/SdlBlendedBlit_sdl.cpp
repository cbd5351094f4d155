// SDL's blended blit between two surfaces made for the purpose.
#include "engine/render/detail/SdlBlendedBlit_sdl.h"

#include <SDL.h>

#include <algorithm>

namespace qv {
namespace {

// Copies both pixel arrays into temporary SDL surfaces, lets SDL blend the first over the second,
// and copies the result out into a tightly packed vector. Rows are copied one at a time through
// this helper, because SDL may pad them: the pitch is in bytes and can exceed width * 4.
uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

}  // namespace

std::optional<std::vector<uint32_t>> SdlBlendedBlit(std::span<const uint32_t> source, uint32_t sourceFormat,
                                                    std::span<const uint32_t> under, uint32_t underFormat, int width,
                                                    int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // For 4 x 3 pixels both spans must hold exactly 12 words. A negative side makes count
    // meaningless, but is rejected first.
    if (width <= 0 || height <= 0 || source.size() != count || under.size() != count) return std::nullopt;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sourceFormat);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, underFormat);
    std::optional<std::vector<uint32_t>> result;
    // Any failure from here on leaves the result empty and still reaches the frees below.
    if (src && dst && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst)) {
        for (int y = 0; y < height; ++y) {
            std::copy_n(source.begin() + static_cast<ptrdiff_t>(y) * width, width, Row(src, y));
            std::copy_n(under.begin() + static_cast<ptrdiff_t>(y) * width, width, Row(dst, y));
        }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        if (SDL_BlitSurface(src, nullptr, dst, nullptr) == 0) {
            result.emplace(count);
            for (int y = 0; y < height; ++y) std::copy_n(Row(dst, y), width, result->begin() + static_cast<ptrdiff_t>(y) * width);
        }
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return result;
}

}  // namespace qv
