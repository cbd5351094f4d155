// SDL's alpha blend of 8-bit channels, worked two channels at a time in one word with a shift by
// eight instead of a division by 255, applied to a destination known in advance.
#include "engine/render/detail/FlatBlend_sdl.h"

#include <optional>
#include <vector>

#include "engine/render/detail/SdlBlendedBlit_sdl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

// A texel (RGBA32 as a little-endian word: 0xAABBGGRR) over the XRGB pixel `d` whose unused top
// byte is zero, as SDL blends it: SDL leaves the texel's alpha in that byte.
inline uint32_t Blend(uint32_t texel, uint32_t d) {
    const uint32_t alpha = texel >> 24;
    const uint32_t s = (texel & 0xff00ff00u) | ((texel & 0xffu) << 16) | ((texel >> 16) & 0xffu);  // to 0xAARRGGBB
    if (alpha == 0) return d;
    if (alpha == 255) return s;
    uint32_t s1 = s & 0x00ff00ffu, d1 = d & 0x00ff00ffu;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0x00ff00ffu;
    const uint32_t s2 = s & 0x0000ff00u;
    uint32_t d2 = d & 0x0000ff00u;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0x0000ff00u;
    return d1 | d2 | (alpha << 24);
}

// `count` pixels from `d` on set to `pixel`, past the cache where the rows allow.
void Fill(uint32_t* d, int count, uint32_t pixel) {
    int x = 0;
#if defined(__SSE2__)
    for (; x < count && (reinterpret_cast<uintptr_t>(d + x) & 15) != 0; ++x) d[x] = pixel;
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; x + 4 <= count; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(d + x), four);
#endif
    for (; x < count; ++x) d[x] = pixel;
}

bool KnownFormat(uint32_t format) { return format == SDL_PIXELFORMAT_RGB888; }

// Every alpha against a few channel values, over a few destination colours, through SDL's blit.
bool CheckAgainstSdl(uint32_t format) {
    constexpr int kWidth = 256, kRows = 6;
    std::vector<uint32_t> texels(kWidth * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // R, G, B, A bytes (0xAABBGGRR words)
            const uint32_t v = static_cast<uint32_t>((x * (y + 3) * 37 + y * 91) & 255);
            texels[y * kWidth + x] = static_cast<uint32_t>(x) << 24 | static_cast<uint32_t>(y * 51 & 255) << 16 |
                                     (255 - v) << 8 | v;
        }
    constexpr uint32_t kFlats[] = {0x000000u, 0x1d2433u, 0xffffffu, 0x7f80ffu};
    for (uint32_t flat : kFlats) {
        const std::vector<uint32_t> under(texels.size(), flat);
        const std::optional<std::vector<uint32_t>> sdl =
            SdlBlendedBlit(texels, SDL_PIXELFORMAT_RGBA32, under, format, kWidth, kRows);
        if (!sdl) return false;
        for (size_t i = 0; i < texels.size(); ++i)
            if (Blend(texels[i], flat) != (*sdl)[i]) return false;
    }
    return true;
}

}  // namespace

bool FlatBlend::MatchesSdl(uint32_t format) {
    if (!KnownFormat(format)) return false;
    static const bool matches = CheckAgainstSdl(format);
    return matches;
}

bool FlatBlend::Draw(SDL_Surface* screen, const SDL_Rect& to, const uint8_t* picture, int pitch, const SDL_Rect& from,
                     std::optional<uint32_t> clear) {
    if (!screen || !picture || SDL_MUSTLOCK(screen) || !MatchesSdl(screen->format->format)) return false;
    if (to.w != from.w || to.h != from.h || to.w <= 0 || to.h <= 0 || to.x < 0 || to.y < 0 || to.x + to.w > screen->w ||
        to.y + to.h > screen->h)
        return false;
    auto row = [screen](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<char*>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch);
    };
    const uint32_t flat = clear ? *clear : row(to.y)[to.x];
    if ((flat >> 24) != 0) return false;  // a clear leaves the unused byte zero: this is no clear
    if (clear) {
        for (int y = 0; y < screen->h; ++y) {
            if (y >= to.y && y < to.y + to.h) {
                Fill(row(y), to.x, flat);
                Fill(row(y) + to.x + to.w, screen->w - to.x - to.w, flat);
            } else {
                Fill(row(y), screen->w, flat);
            }
        }
    }
    // Runs of one texel (most of a picture drawn from vector art) blend once. Every pixel of `to`
    // is written, four at a time past the cache: the clear before sent the screen's pixels to
    // memory the same way, and writing through the cache would read each line back first.
    uint32_t lastTexel = 0, lastPixel = flat;
    auto pixel = [&](uint32_t texel) {
        if (texel != lastTexel) {
            lastTexel = texel;
            lastPixel = Blend(texel, flat);
        }
        return lastPixel;
    };
    for (int y = 0; y < to.h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(picture + static_cast<ptrdiff_t>(from.y + y) * pitch) + from.x;
        uint32_t* d = row(to.y + y) + to.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x < to.w && (reinterpret_cast<uintptr_t>(d + x) & 15) != 0; ++x) d[x] = pixel(s[x]);
        for (; x + 4 <= to.w; x += 4) {
            const __m128i four = _mm_set_epi32(static_cast<int>(pixel(s[x + 3])), static_cast<int>(pixel(s[x + 2])),
                                               static_cast<int>(pixel(s[x + 1])), static_cast<int>(pixel(s[x])));
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + x), four);
        }
#endif
        for (; x < to.w; ++x) d[x] = pixel(s[x]);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed pixels are in place before SDL reads the screen
#endif
    return true;
}

}  // namespace qv
