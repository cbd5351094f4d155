// Blending a picture onto a screen that is still one flat colour, as SDL's software renderer
// would, but without reading the screen back: the first frame's splash logo over the clear.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace qv {

class FlatBlend {
public:
    FlatBlend() = delete;

    // Writes into `screen` at `to` what SDL's blend of `from` of `picture` (RGBA32 pixels, `pitch`
    // bytes a row, no tint) gives there, when every pixel of `to` holds the value of its first one, as
    // a clear leaves it (the unused top byte zero).
    // Texels of alpha 0 are left alone (the screen is that value there already). False, writing
    // nothing, when `to` does not lie inside the screen, when the screen's format is one this does
    // not know, or when this SDL blends otherwise (checked once against SDL's own blit, so the
    // pixels are always SDL's).
    // With `clear`, the screen is not cleared yet: all of it is written, `clear` (a pixel of its
    // format) everywhere but at `to`, and the picture's blend over `clear` there.
    static bool Draw(SDL_Surface* screen, const SDL_Rect& to, const uint8_t* picture, int pitch, const SDL_Rect& from,
                     std::optional<uint32_t> clear = std::nullopt);
    // Whether SDL's blit of RGBA32 pixels onto `format` gives what Draw writes (for tests).
    static bool MatchesSdl(uint32_t format);
};

}  // namespace qv
