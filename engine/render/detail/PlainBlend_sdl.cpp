// The one-time comparison of PlainBlend with SDL's blit.
#include "engine/render/detail/PlainBlend_sdl.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/PlainBlend.h"
#include "engine/render/detail/SdlBlendedBlit_sdl.h"

namespace qv {
namespace {

// A texel and a destination pixel for alpha `x` in row `y`: channel values spread over the range,
// the ends among them, and the destination's top byte varied too.
uint32_t Texel(int x, int y) {
    const uint32_t r = static_cast<uint32_t>((x * 7 + y * 37) & 255), g = static_cast<uint32_t>(y * 17 & 255);
    const uint32_t b = static_cast<uint32_t>(y % 2 == 0 ? 255 - x : (x * 13 + y) & 255);
    return static_cast<uint32_t>(x) << 24 | r << 16 | g << 8 | b;
}
uint32_t Under(int x, int y) {
    const uint32_t top = static_cast<uint32_t>(y % 4 == 0 ? 0 : (x + y * 61) & 255);
    const uint32_t r = static_cast<uint32_t>(y * 15 & 255), g = static_cast<uint32_t>((255 - x + y * 29) & 255);
    const uint32_t b = static_cast<uint32_t>(y % 3 == 0 ? 255 : x);
    return top << 24 | r << 16 | g << 8 | b;
}

bool CheckAgainstSdl() {
    constexpr int kWidth = 256, kRows = 18;
    std::vector<uint32_t> texels(kWidth * kRows), under(kWidth * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            texels[y * kWidth + x] = Texel(x, y);
            under[y * kWidth + x] = Under(x, y);
        }
    const std::optional<std::vector<uint32_t>> sdl =
        SdlBlendedBlit(texels, SDL_PIXELFORMAT_ARGB8888, under, SDL_PIXELFORMAT_RGB888, kWidth, kRows);
    // The blend that runs, vector steps and all, over the same pixels.
    PlainBlend(texels.data(), kWidth, under.data(), kWidth, kWidth, kRows);
    return sdl && *sdl == under;
}

}  // namespace

bool PlainBlendMatchesSdl() {
    static const bool matches = CheckAgainstSdl();
    return matches;
}

}  // namespace qv
